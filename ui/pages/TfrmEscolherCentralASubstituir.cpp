/*
 * Lists the candidate centrals given by the CentralReplacement and, on SUBSTITUIR, passes the
 * selected one to it. fill() builds the list widget and m_centrais together in the same order, so
 * row i of the widget is m_centrais[i]. After a successful replacement both are rebuilt from fresh
 * candidates, and the dialog stays open until SAIR accepts it.
 */
#include "ui/pages/TfrmEscolherCentralASubstituir.h"

#include "app/Messages.h"
#include "ui/pages/DialogParts.h"

#include <QLabel>
#include <QListWidget>
#include <QPushButton>

using namespace Qt::StringLiterals;

TfrmEscolherCentralASubstituir::TfrmEscolherCentralASubstituir(CentralReplacement &replacement,
                                                               QWidget *parent)
    : TFormDimBase(parent), m_replacement(replacement)
{
    setObjectName(u"frmEscolherCentralASubstituir"_s);
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    setFixedSize(585, 291);
    setStyleSheet(u"TfrmEscolherCentralASubstituir { background: white; }"
                  " QLabel#lblTitulo { font-size: 18px; font-weight: bold; color: #3a4f63; }"
                  " QLabel { font-size: 14px; color: #3a4f63; }"
                  " QListWidget { font-size: 14px; }"_s);
    lblTitulo =
        new QLabel(orDefault(MSG_ESCOLHER_CENTRAL_SUBSTITUICAO, u"Escolha a nova central"_s), this);
    lblTitulo->setObjectName(u"lblTitulo"_s);
    lblTitulo->setGeometry(24, 14, 537, 28);
    lblSubTitulo = new QLabel(orDefault(MSG_ESCOLHER_CENTRAL_SUBSTITUICAO_SUBMSG,
                                        u"Por favor, escolha abaixo a central substituta"_s),
                              this);
    lblSubTitulo->setObjectName(u"lblSubTitulo"_s);
    lblSubTitulo->setGeometry(24, 44, 537, 22);
    lstCentrais = new QListWidget(this);
    lstCentrais->setObjectName(u"lstCentrais"_s);
    lstCentrais->setGeometry(24, 74, 537, 150);
    btnSubstituir = new QPushButton(orDefault(BT_SUBSTITUIR, u"SUBSTITUIR"_s), this);
    btnSubstituir->setObjectName(u"btnSubstituir"_s);
    btnSubstituir->setGeometry(24, 238, 260, 36);
    // Enter replaces, which still asks before it changes anything.
    btnSubstituir->setDefault(true);
    btnSair = new QPushButton(orDefault(BT_SAIR, u"SAIR"_s), this);
    btnSair->setObjectName(u"btnSair"_s);
    btnSair->setGeometry(301, 238, 260, 36);
    connect(btnSubstituir, &QPushButton::clicked, this,
            &TfrmEscolherCentralASubstituir::btnSubstituirClick);
    connect(btnSair, &QPushButton::clicked, this, &QDialog::accept);
    fill();
}

void TfrmEscolherCentralASubstituir::fill()
{
    lstCentrais->clear();
    // The pointers are kept so that a row index maps straight back to its central; lineFor gives
    // the text shown for each one.
    m_centrais = m_replacement.candidates();
    for (const TCentral *central : m_centrais)
        lstCentrais->addItem(CentralReplacement::lineFor(central));
}

void TfrmEscolherCentralASubstituir::btnSubstituirClick()
{
    // currentRow is -1 when nothing is selected, so a click without a selection does nothing; the
    // upper bound stops an index from reading past m_centrais.
    const int row = lstCentrais->currentRow();
    if (row < 0 || row >= m_centrais.size())
        return;
    // Only a true result rebuilds the list, since the candidates may then differ; a false one
    // leaves the list and its selection as they were.
    if (m_replacement.substituir(m_centrais.at(row)))
        fill();
}
