#pragma once

#include "ui/controls/PictureChoiceTile.h"

class QPushButton;

// The IR code tile: a picture chosen from the icon list, the learn and database
// buttons and the delete marker.
class TPanelIR : public PictureChoiceTile
{
    Q_OBJECT
public:
    explicit TPanelIR(QWidget *parent = nullptr);

    QPushButton *ImageBotaoAprender = nullptr;
    QPushButton *ImageBotaoBanco = nullptr;

signals:
    void OnLearnButtonClick(QWidget *sender, TIdObject *data);
    void OnDBButtonClick(QWidget *sender, TIdObject *data);
};
