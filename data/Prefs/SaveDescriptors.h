#pragma once
/// How the shared game records stored inside the save records are named in the save files: the stream names
/// of their enumerations, and a nullable text (a none text is a null member, not an empty one).
#include <optional>
#include <string>

#include "data/BubbleType.h"
#include "data/ItemState.h"
#include "data/ItemType.h"
#include "data/MiniBoardEventType.h"
#include "engine/serial/NrbfClass.h"
#include "frame/types/RewardType.h"

/// The namespace the board's saved records (cells, items and their parts) carry in the stream.
inline constexpr const char* BOARD_RECORD_NAMESPACE = "Scripts.Data.Board.";

eng::NrbfEnumName NrbfDescribe(ItemType);
eng::NrbfEnumName NrbfDescribe(ItemState);
eng::NrbfEnumName NrbfDescribe(BubbleType);
eng::NrbfEnumName NrbfDescribe(RewardType);
eng::NrbfEnumName NrbfDescribe(MiniBoardEventType);

/// A text that may be none: written as a string or as a null member, read back the same way.
template <> struct eng::NrbfCodec<std::optional<std::string>> {
    static const NrbfType& Type() { return NrbfCodec<std::string>::Type(); }
    static std::string TypeName() { return NrbfCodec<std::string>::TypeName(); }
    static std::string Assembly() { return NrbfCodec<std::string>::Assembly(); }
    static bool PadWithDefault() { return false; }
    static bool Write(const std::optional<std::string>& v, NrbfValue& out, NrbfWriteContext& ctx) {
        if (!v) {
            out = NrbfNull{};
            return true;
        }
        return NrbfCodec<std::string>::Write(*v, out, ctx);
    }
    static bool Read(std::optional<std::string>& v, const NrbfValue& in, NrbfReadContext& ctx) {
        v.reset();
        if (std::holds_alternative<NrbfNull>(in)) return true;
        std::string text;
        if (!NrbfCodec<std::string>::Read(text, in, ctx)) return false;
        v = std::move(text);
        return true;
    }
};
