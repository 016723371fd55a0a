#pragma once

#include "ui/controls/PictureChoiceTile.h"

class QLabel;

// The radio tile of a radio-motor channel: a picture chosen from the icon list,
// the channel number, the pair-again badge and the command buttons of its
// equipment type.
class TPanelCortina : public PictureChoiceTile
{
    Q_OBJECT
public:
    explicit TPanelCortina(QWidget *parent = nullptr);

    // The channel number shown by the channel label.
    int Endereco() const;
    void setEndereco(int value);

    int TipoEquipamentoMVX() const { return m_tipo; }
    // Creates the open, stop and close buttons for the equipment type.
    void setTipoEquipamentoMVX(int tipo);

    PictureBox *ImageSetasEndereco = nullptr;
    QLabel *lbMais = nullptr;
    QLabel *LabelSetasEndereco = nullptr;
    PictureBox *ImageBotaoAbre = nullptr;
    PictureBox *ImageBotaoBanco = nullptr;
    PictureBox *ImageBotaoFecha = nullptr;

signals:
    void OnAbrirButtonClick(QWidget *sender, TIdObject *data);
    void OnPararButtonClick(QWidget *sender, TIdObject *data);
    void OnFecharButtonClick(QWidget *sender, TIdObject *data);
    void OnAdicionarOutroMVXClick(QWidget *sender, TIdObject *data);

protected:
    void excludeShown(bool shown) override;
    void arrowClicked() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void removeCommandButtons();

    int m_tipo = 0;
};
