#pragma once

#include <functional>

class QWidget;
class TIdObject;

// Handler of every tile event: the tile that raised it and the record bound to
// that tile (none on a tile without a record).
using TReflexiveNotifyEvent = std::function<void(QWidget *Sender, TIdObject *Data)>;
