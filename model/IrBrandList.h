#pragma once

#include "model/IrCodeDatabaseRecords.h"

#include <QString>

#include <functional>

class TDataModule1;

// The brands of the IR code database, read the first time they are asked for: the
// database engine is loaded once an IR dialog needs it, not at start-up.
class IrBrandList
{
public:
    // `database` may be null (a program without the database: no brands). `failed` is
    // told once, with the reason, when the brands cannot be read.
    IrBrandList(TDataModule1 *database, std::function<void(const QString &reason)> failed);

    const TIRMarcas &brands();

private:
    TDataModule1 *m_database;
    std::function<void(const QString &)> m_failed;
    TIRMarcas m_brands;
    bool m_read = false;
};
