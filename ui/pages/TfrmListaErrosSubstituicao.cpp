/*
 * Lists, one line per item as canal and nome, the IR codes a replacement could not send. On EDITAR
 * it passes the selected item's code to the caller's editar function. The dialog keeps its own
 * copy of the items, so the rows match m_items by index. SAIR only closes it.
 */
#include "ui/pages/TfrmListaErrosSubstituicao.h"

#include "app/Messages.h"
#include "ui/pages/DialogParts.h"

#include <QLabel>
#include <QListWidget>
#include <QPushButton>

using namespace Qt::StringLiterals;

TfrmListaErrosSubstituicao::TfrmListaErrosSubstituicao(const QList<IrResendItem> &items,
                                                       Editar editar, QWidget *parent)
    : TFormDimBase(parent), m_items(items), m_editar(std::move(editar))
{
    setObjectName(u"frmListaErrosSubstituicao"_s);
    // With WA_DeleteOnClose, closing frees the dialog, so any pointer still held to it dangles
    // after close.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    setFixedSize(588, 304);
    setStyleSheet(u"TfrmListaErrosSubstituicao { background: white; }"
                  " QLabel#lblTitulo { font-size: 18px; font-weight: bold; color: #3a4f63; }"
                  " QLabel { font-size: 14px; color: #3a4f63; }"
                  " QListWidget { font-size: 14px; }"_s);
    lblTitulo = new QLabel(
        orDefault(MSG_ITENS_NAO_MIGRADOS_IR, u"Itens que não foram enviados com sucesso"_s), this);
    lblTitulo->setObjectName(u"lblTitulo"_s);
    lblTitulo->setGeometry(24, 14, 540, 28);
    lblSubTitulo = new QLabel(orDefault(MSG_ITENS_NAO_MIGRADOS_IR_SUBMSG,
                                        u"Por favor, edite o item e envie o código novamente."_s),
                              this);
    lblSubTitulo->setObjectName(u"lblSubTitulo"_s);
    lblSubTitulo->setGeometry(24, 44, 540, 22);
    lstItensComErro = new QListWidget(this);
    lstItensComErro->setObjectName(u"lstItensComErro"_s);
    lstItensComErro->setGeometry(24, 74, 540, 162);
    for (const IrResendItem &item : m_items)
        lstItensComErro->addItem(item.canal + u" - "_s + item.nome);
    btnEditar = new QPushButton(orDefault(BT_EDITAR, u"EDITAR"_s), this);
    btnEditar->setObjectName(u"btnEditar"_s);
    btnEditar->setGeometry(24, 250, 262, 36);
    btnEditar->setDefault(true);
    btnSair = new QPushButton(orDefault(BT_SAIR, u"SAIR"_s), this);
    btnSair->setObjectName(u"btnSair"_s);
    btnSair->setGeometry(302, 250, 262, 36);
    connect(btnEditar, &QPushButton::clicked, this, &TfrmListaErrosSubstituicao::btnEditarClick);
    connect(btnSair, &QPushButton::clicked, this, &QDialog::close);
}

void TfrmListaErrosSubstituicao::btnEditarClick()
{
    const int row = lstItensComErro->currentRow();
    // Nothing happens when there is no selection (row -1), when the row lies past the copied
    // items, or when editar is empty. This handler never closes the dialog itself.
    if (row >= 0 && row < m_items.size() && m_editar)
        m_editar(m_items.at(row).code);
}
