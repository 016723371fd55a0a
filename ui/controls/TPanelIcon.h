#pragma once

#include "model/TIdObject.h"

#include "ui/controls/TPanelTransparent.h"

class PictureBox;
class QLabel;
class QSpinBox;
class TileNameEdit;

// The icon tile (160 x 147) of centrals, devices, IR blasters, remote controls and
// cameras: background, name editor, picture, verified mark, delete marker and order
// label. Derived tiles bind a record and return it from tileData(); the tile passes
// it to every event.
class TPanelIcon : public TPanelTransparent
{
    Q_OBJECT
public:
    explicit TPanelIcon(QWidget *parent = nullptr);

    QString Text() const;
    void setText(const QString &text);
    QString TextoEdit() const;
    void setTextoEdit(const QString &text);

    QString ImageName() const { return m_imageName; }
    // Loads "icones/" + name when that file exists; the picture stays otherwise.
    void setImageName(const QString &name);

    void ShowExclude();
    void HideExclude();
    void ShowVerify();
    void HideIcon();
    void SetColor(const QString &sistema);

    virtual TIdObject *tileData() const { return nullptr; }

    bool created = false;

    PictureBox *ImageFundo = nullptr;
    QSpinBox *SpinOrdem = nullptr;
    TileNameEdit *EditNome = nullptr;
    PictureBox *ImageIcone = nullptr;
    PictureBox *ImageBotaoValida = nullptr;
    PictureBox *ImageBotaoExclui = nullptr;
    QLabel *LabelOrdem = nullptr;

signals:
    // The tile and the record bound to it (none on a tile without a record).
    void OnDblClick(QWidget *sender, TIdObject *data);
    void excluirClick(QWidget *sender, TIdObject *data);
    void OnSave(QWidget *sender, TIdObject *data);

private:
    void fire(void (TPanelIcon::*event)(QWidget *, TIdObject *));
    void nameEntered();
    void nameLeft();

    QString m_imageName;
};
