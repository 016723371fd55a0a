/*
 * Factory functions that each create a widget, give it its object name through named, place it at
 * a fixed geometry on its parent and return it, the parent owning it as a Qt child. The larger
 * pieces are built from the small ones: background and carousel from picture, searchBox from edit
 * and button, buttonRow and formRows from button, label and edit. Only buttonRow uses a layout;
 * everything else sits at absolute positions in the kWidth by kBodyHeight body.
 */
#include "ui/pages/PageBuilder.h"

#include "ui/controls/PictureBox.h"
#include "ui/controls/TPanelCarrossel.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QWidget>

using namespace Qt::StringLiterals;

namespace PageBuilder {

QPushButton *button(QWidget *parent, const QString &name, const QString &text, int x, int y, int w,
                    int h)
{
    auto *b = named(new QPushButton(text, parent), name);
    b->setGeometry(x, y, w, h);
    b->setCursor(Qt::PointingHandCursor);
    // Reached with Tab (a click leaves the focus where it was) and pressed with Enter.
    b->setFocusPolicy(Qt::TabFocus);
    b->setAutoDefault(true);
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

void clearsFocusOnClick(PictureBox *picture)
{
    // The picture is the connection's context, so the lambda ends with it; the window may have no
    // focus widget, hence the check.
    QObject::connect(picture, &PictureBox::clicked, picture, [picture] {
        if (QWidget *focused = picture->window()->focusWidget())
            focused->clearFocus();
    });
}

PictureBox *background(QWidget *page, const QString &name)
{
    // lower puts the picture beneath every sibling, even those created before it, so it stays
    // behind the page's controls.
    PictureBox *fundo = picture(page, name, 0, 0, kWidth, kBodyHeight);
    fundo->setStretch(true);
    fundo->lower();
    clearsFocusOnClick(fundo);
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
    // The strip is 697 pixels wide and centred: (1024 - 697) / 2 = 163. An empty picture name
    // leaves the background picture's own name as it is.
    c->setGeometry((kWidth - 697) / 2, y, 697, h);
    if (!pictureName.isEmpty())
        c->ImageFundo->setObjectName(pictureName);
    return c;
}

SearchBox searchBox(QWidget *parent, const QString &suffix)
{
    // On the 1024-wide body the box spans x 624 to 844, BUSCAR 852 to 922 and LIMPAR 928 to 998;
    // the 32-pixel buttons at y 20 frame the 28-pixel box at y 22. The suffix gives each page's
    // controls their own names.
    return {edit(parent, u"edtPesquisar"_s + suffix, kWidth - 400, 22, 220, 28),
            button(parent, u"btnPesquisar"_s + suffix, u"BUSCAR"_s, kWidth - 172, 20, 70, 32),
            button(parent, u"btnLimpar"_s + suffix, u"LIMPAR"_s, kWidth - 96, 20, 70, 32)};
}

void connectSearch(const SearchBox &box, QObject *receiver, const std::function<void()> &apply)
{
    QObject::connect(box.search, &QPushButton::clicked, receiver, apply);
    QObject::connect(box.edit, &QLineEdit::returnPressed, receiver, apply);
    // The box and apply are captured by value because the apply reference does not outlive this
    // call.
    QObject::connect(box.clear, &QPushButton::clicked, receiver, [edit = box.edit, apply] {
        edit->clear();
        apply();
    });
}

QList<QPushButton *> buttonRow(QWidget *parent, const QList<QPair<QString, QString>> &buttons,
                               RowPlace place)
{
    // A layout between two stretches skips hidden buttons and follows caption changes.
    auto *row = named(new QWidget(parent), u"buttonRow"_s);
    // The row spans the whole width, and the stretches on both sides of the buttons keep the shown
    // ones centred.
    row->setGeometry(0, place.y, kWidth, place.height);
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(place.gap);
    layout->addStretch();
    QList<QPushButton *> made;
    for (const auto &[name, text] : buttons) {
        // The geometry given here is replaced by the layout; with the fixed size policy each
        // button takes its size hint, but no less than minWidth.
        QPushButton *b = button(row, name, text, 0, 0, place.minWidth, place.height);
        made.append(b);
        b->setMinimumWidth(place.minWidth);
        b->setFixedHeight(place.height);
        b->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
        layout->addWidget(b);
    }
    layout->addStretch();
    return made;
}

QList<QLineEdit *> formRows(QWidget *parent, const QList<FormRow> &rows, int x, int y)
{
    QList<QLineEdit *> boxes;
    for (const FormRow &row : rows) {
        // A label is made for every row, 150 pixels wide and right-aligned, with the box 10 pixels
        // after it; rows are 40 apart, so three rows from y 100 sit at 100, 140 and 180.
        label(parent, row.label, row.caption, x, y, 150, 28)
            ->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        if (!row.box.isEmpty())
            boxes.append(edit(parent, row.box, x + 160, y, 260));
        y += 40;
    }
    return boxes;
}

std::vector<NavigationButton>
navigationButtons(const QList<QPushButton *> &row,
                  std::initializer_list<std::pair<int, NavigationAction>> places)
{
    // Each place must be a valid index into row, as QList::at requires.
    std::vector<NavigationButton> buttons;
    for (const auto &[place, action] : places)
        buttons.push_back({row.at(place), action});
    return buttons;
}

} // namespace PageBuilder
