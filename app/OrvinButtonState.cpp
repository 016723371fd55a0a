/*
 * Maps mouse events on the wizard's image buttons to a picture key suffix, a next Tag value and
 * the brand's picture path.
 */
#include "app/OrvinButtonState.h"

#include "app/BrandImages.h"

using namespace Qt::StringLiterals;

QString orvinKeySuffix(OrvinMouseEvent event)
{
    switch (event) {
    case OrvinMouseEvent::Down:
        return u"_img_button_vazio_clicked"_s;
    case OrvinMouseEvent::Enter:
    case OrvinMouseEvent::Move:
        return u"_img_button_vazio_hover"_s;
    case OrvinMouseEvent::Leave:
    case OrvinMouseEvent::Up:
        break;
    }
    return u"_img_button_vazio"_s;
}

std::optional<int> orvinNextTag(OrvinMouseEvent event, int tag)
{
    switch (event) {
    case OrvinMouseEvent::Down:
        // Down keeps the Tag yet returns a value, so the clicked picture always loads.
        return tag;
    case OrvinMouseEvent::Enter:
        // From Tag 0 or 1, Enter gives 2; from 2, nullopt.
        return tag == 2 ? std::nullopt : std::optional(2);
    case OrvinMouseEvent::Move:
        return tag == 1 ? std::nullopt : std::optional(1);
    case OrvinMouseEvent::Leave:
    case OrvinMouseEvent::Up:
        break;
    }
    // Leave and Up give 0 even when the Tag is 0 already.
    return 0;
}

QString orvinButtonImage(BrandImages &images, const QString &softwareType, OrvinMouseEvent event)
{
    const BrandSection brand = brandSectionFor(softwareType);
    return images.brandImage(brand.section, brand.prefix + orvinKeySuffix(event));
}
