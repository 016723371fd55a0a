#pragma once

#include <QList>
#include <QPair>
#include <QString>

#include <optional>

class TCentral;
class TDispositivos;
class Tiavs;

// What the frame reads when a page is entered.
struct PageEntryContext
{
    bool VersaoFull = false;
    int limit_channel_mvx = 0;
    bool use_pre_wizard_mvx = false;
    const TCentral *current_central = nullptr;
    const TDispositivos *current_dispositivo = nullptr;
    const Tiavs *current_iav = nullptr;
};

// What the frame does when a page is entered; the window applies it to its controls.
struct PageEntry
{
    QList<QPair<QString, bool>> visible; // control name, shown or hidden
    bool focusUserName = false;
    bool carouselToStart = false;
    std::optional<bool> leftArrow; // the page's carousel arrows
    std::optional<bool> rightArrow;
    bool restoreCaption = false; // window caption := appTitle
    std::optional<QString> controlesTitle;
    bool clearStatusText = false;
    bool openWebPage = false;
};

PageEntry pageEntry(int index, const PageEntryContext &context);

// Title of the remote-controls page: the IR codes of every remote control of the
// blaster that are not marked for deletion.
QString controlesTitle(const Tiavs *iav);
