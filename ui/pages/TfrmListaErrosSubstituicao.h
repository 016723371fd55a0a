#pragma once

#include "pages/replacement/ReplacementView.h"
#include "ui/controls/TFormDimBase.h"

#include <functional>

class QLabel;
class QListWidget;
class QPushButton;

// The IR codes a blaster replacement could not send again, one line per code; "EDITAR"
// opens the chosen code for a new try. Shown without blocking; frees itself on close.
class TfrmListaErrosSubstituicao : public TFormDimBase
{
    Q_OBJECT
public:
    using Editar = std::function<void(Tiavsirs *code)>;

    TfrmListaErrosSubstituicao(const QList<IrResendItem> &items, Editar editar,
                               QWidget *parent = nullptr);

    QLabel *lblTitulo = nullptr;
    QLabel *lblSubTitulo = nullptr;
    QListWidget *lstItensComErro = nullptr;
    QPushButton *btnEditar = nullptr;
    QPushButton *btnSair = nullptr;

private:
    void btnEditarClick();

    QList<IrResendItem> m_items;
    Editar m_editar;
};
