#pragma once

#include <QString>

class BrandImages;

#include <optional>

// The picture states of the radio-motor wizard's image buttons. The control's Tag holds
// the state: 0 normal picture, 1 hover picture after a mouse move, 2 hover picture after
// the mouse entered.
enum class OrvinMouseEvent { Down, Enter, Move, Leave, Up };

// "_img_button_vazio_clicked", "_img_button_vazio_hover" or "_img_button_vazio".
QString orvinKeySuffix(OrvinMouseEvent event);

// The Tag after the event, or nullopt when the picture is already the right one and
// must not be loaded again (a stream of mouse moves would otherwise reload it each time).
std::optional<int> orvinNextTag(OrvinMouseEvent event, int tag);

// The path of the brand's button picture for the event.
QString orvinButtonImage(BrandImages &images, const QString &softwareType, OrvinMouseEvent event);
