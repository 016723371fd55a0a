#pragma once

#include "ui/main/Page.h"

#include <QList>
#include <QPair>
#include <QString>

#include <functional>
#include <initializer_list>
#include <utility>
#include <vector>

class PictureBox;
class QObject;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QWidget;
class TPanelCarrossel;

// The pieces every page of the main window is built from, at the fixed places of the
// window's 1024-pixel wide body. Controls get their object names, by which the pages and
// the tests find them.
namespace PageBuilder {

constexpr int kWidth = 1024;
constexpr int kBodyHeight = 570;

template <class T>
T *named(T *widget, const QString &name)
{
    widget->setObjectName(name);
    return widget;
}

QPushButton *button(QWidget *parent, const QString &name, const QString &text, int x, int y,
                    int w = 140, int h = 34);
QLabel *label(QWidget *parent, const QString &name, const QString &text, int x, int y, int w = 200,
              int h = 24);
QLineEdit *edit(QWidget *parent, const QString &name, int x, int y, int w = 260, int h = 28);
PictureBox *picture(QWidget *parent, const QString &name, int x, int y, int w, int h);
// A click on the picture only takes the keyboard focus away from whatever has it in the
// picture's window.
void clearsFocusOnClick(PictureBox *picture);
// The page's background picture, filling the page; a click on it takes the focus away.
PictureBox *background(QWidget *page, const QString &name);
QLabel *title(QWidget *parent, const QString &name, const QString &text);
// A strip of tiles; its background picture gets the page's carousel picture name.
TPanelCarrossel *carousel(QWidget *parent, const QString &name, const QString &pictureName, int y,
                          int h);
// Search box with its search and clear buttons, at the top right of a list page.
struct SearchBox
{
    QLineEdit *edit = nullptr;
    QPushButton *search = nullptr;
    QPushButton *clear = nullptr;
};
SearchBox searchBox(QWidget *parent, const QString &suffix);
// The search button and Enter in the box apply the search; the clear button empties the
// box and applies it again.
void connectSearch(const SearchBox &box, QObject *receiver, const std::function<void()> &apply);
// Where a row of buttons sits and how large its buttons are at least.
struct RowPlace
{
    int y = 500;
    int minWidth = 150;
    int height = 36;
    int gap = 8;
};
// A row of buttons across the page, by default at its bottom. The shown buttons stay
// centred when some are hidden, and each button is as wide as its caption needs. Returns
// the buttons in the order given.
QList<QPushButton *> buttonRow(QWidget *parent, const QList<QPair<QString, QString>> &buttons,
                               RowPlace place = {});
// The buttons of a row that move between pages: the button at each place, with where it
// leads.
std::vector<NavigationButton>
navigationButtons(const QList<QPushButton *> &row,
                  std::initializer_list<std::pair<int, NavigationAction>> places);
// A label, its caption and its box, in a row of a form.
struct FormRow
{
    QString label;
    QString caption;
    QString box;
};
// Labels and their boxes in a column; a row without a label name has only its box, a row
// without a box name only its label. Returns the boxes in the order given.
QList<QLineEdit *> formRows(QWidget *parent, const QList<FormRow> &rows, int x, int y);

} // namespace PageBuilder
