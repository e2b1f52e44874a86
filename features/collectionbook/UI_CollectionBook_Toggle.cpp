/*
 * Recomputes the image's maskable flag after the base class has updated the toggle state.
 */
#include "features/collectionbook/UI_CollectionBook_Toggle.h"

#include "engine/ui/Image.h"

void UI_CollectionBook_Toggle::SetToggleState() {
    UI_Toggle::SetToggleState();
    if (eng::Image* image = ImageComponent()) image->SetMaskable(!IsOn());
}
