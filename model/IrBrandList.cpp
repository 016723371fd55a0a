/*
 * Loads the brands from the database on the first call only; later calls, and a null database,
 * return the held list.
 */
#include "model/IrBrandList.h"

#include "model/TDataModule1.h"

IrBrandList::IrBrandList(TDataModule1 *database, std::function<void(const QString &)> failed)
    : m_database(database), m_failed(std::move(failed))
{}

const TIRMarcas &IrBrandList::brands()
{
    if (m_read || !m_database)
        return m_brands;
    // Set before the read, so a failed read is never retried.
    m_read = true;
    if (!m_database->loadBrands(m_brands) && m_failed)
        m_failed(m_database->lastError());
    m_database->disconnect();
    return m_brands;
}
