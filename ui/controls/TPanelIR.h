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

    TReflexiveNotifyEvent OnLearnButtonClick;
    TReflexiveNotifyEvent OnDBButtonClick;

    QPushButton *ImageBotaoAprender = nullptr;
    QPushButton *ImageBotaoBanco = nullptr;
};
