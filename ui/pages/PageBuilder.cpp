#include "ui/pages/PageBuilder.h"

#include "ui/controls/PictureBox.h"
#include "ui/controls/TPanelCarrossel.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QWidget>

using namespace Qt::StringLiterals;

namespace PageBuilder {

namespace {

constexpr int kRowTop = 500;
constexpr int kRowButtonWidth = 150;
constexpr int kRowButtonHeight = 36;
constexpr int kRowGap = 8;

} // namespace

QPushButton *button(QWidget *parent, const QString &name, const QString &text, int x, int y, int w,
                    int h)
{
    auto *b = named(new QPushButton(text, parent), name);
    b->setGeometry(x, y, w, h);
    b->setCursor(Qt::PointingHandCursor);
    b->setFocusPolicy(Qt::NoFocus);
    return b;
}

QLabel *label(QWidget *parent, const QString &name, const QString &text, int x, int y, int w, int h)
{
    auto *l = named(new QLabel(text, parent), name);
    l->setGeometry(x, y, w, h);
    return l;
}

QLineEdit *edit(QWidget *parent, const QString &name, int x, int y, int w, int h)
{
    auto *e = named(new QLineEdit(parent), name);
    e->setGeometry(x, y, w, h);
    return e;
}

PictureBox *picture(QWidget *parent, const QString &name, int x, int y, int w, int h)
{
    auto *p = named(new PictureBox(parent), name);
    p->setGeometry(x, y, w, h);
    return p;
}

PictureBox *background(QWidget *page, const QString &name)
{
    PictureBox *fundo = picture(page, name, 0, 0, kWidth, kBodyHeight);
    fundo->setStretch(true);
    fundo->lower();
    return fundo;
}

QLabel *title(QWidget *parent, const QString &name, const QString &text)
{
    auto *t = label(parent, name, text, 40, 18, kWidth - 80, 34);
    t->setProperty("role", u"title"_s);
    return t;
}

TPanelCarrossel *carousel(QWidget *parent, const QString &name, const QString &pictureName, int y,
                          int h)
{
    auto *c = named(new TPanelCarrossel(parent), name);
    c->setGeometry((kWidth - 697) / 2, y, 697, h);
    if (!pictureName.isEmpty())
        c->ImageFundo->setObjectName(pictureName);
    return c;
}

void searchBox(QWidget *parent, const QString &suffix)
{
    edit(parent, u"edtPesquisar"_s + suffix, kWidth - 400, 22, 220, 28);
    button(parent, u"btnPesquisar"_s + suffix, u"BUSCAR"_s, kWidth - 172, 20, 70, 32);
    button(parent, u"btnLimpar"_s + suffix, u"LIMPAR"_s, kWidth - 96, 20, 70, 32);
}

void buttonRow(QWidget *parent, const QList<QPair<QString, QString>> &buttons)
{
    const int count = int(buttons.size());
    int x = (kWidth - count * kRowButtonWidth - (count - 1) * kRowGap) / 2;
    for (const auto &[name, text] : buttons) {
        button(parent, name, text, x, kRowTop, kRowButtonWidth, kRowButtonHeight);
        x += kRowButtonWidth + kRowGap;
    }
}

void formRows(QWidget *parent, const QList<QPair<QString, QString>> &rows, int x, int y)
{
    for (const auto &[labelName, editName] : rows) {
        label(parent, labelName, {}, x, y, 150, 28)
            ->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        if (!editName.isEmpty())
            edit(parent, editName, x + 160, y, 260);
        y += 40;
    }
}

} // namespace PageBuilder
