#pragma once
/// The saved bubble around a board item: when it bursts and how it is opened.
#include <cstdint>

#include "data/BubbleType.h"
#include "frame/utilities/FieldListing.h"

namespace eng {
template <class T> class NrbfClass;
}

class BubbleData final : public IFieldListing {
public:
    /// Its saved fields, in the order the save files hold them (data/Prefs/SaveDescriptors.cpp).
    static const eng::NrbfClass<BubbleData>& NrbfDescribe();
    /// Its fields for the developer readout (data/BoardRecordFields.cpp).
    std::string ObjectText() const override;
    std::vector<FieldEntry> Fields() const override;

    /// UTC time value when the bubble bursts; a bubble whose finish time is 0 counts as no bubble.
    int64_t BubbleFinishTime = 0;
    BubbleType bubbleType = BubbleType::Dia;
};
