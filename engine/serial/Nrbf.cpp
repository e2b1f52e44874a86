/*
 * Supplies the helpers around the NRBF data model: deriving and describing types, finding members,
 * following references between nodes, and checking primitive values and text. Lookups answer a
 * miss with -1 or a null pointer instead of an error, so callers have to test the result. The
 * pointers handed out refer into the object or graph they were asked of and last no longer than
 * its storage.
 */
#include "engine/serial/Nrbf.h"

namespace eng {
namespace {

const char* PrimitiveName(NrbfPrimitive p) {
    switch (p) {
    case NrbfPrimitive::Boolean:
        return "System.Boolean";
    case NrbfPrimitive::Byte:
        return "System.Byte";
    case NrbfPrimitive::Char:
        return "System.Char";
    case NrbfPrimitive::Decimal:
        return "System.Decimal";
    case NrbfPrimitive::Double:
        return "System.Double";
    case NrbfPrimitive::Int16:
        return "System.Int16";
    case NrbfPrimitive::Int32:
        return "System.Int32";
    case NrbfPrimitive::Int64:
        return "System.Int64";
    case NrbfPrimitive::SByte:
        return "System.SByte";
    case NrbfPrimitive::Single:
        return "System.Single";
    case NrbfPrimitive::TimeSpan:
        return "System.TimeSpan";
    case NrbfPrimitive::DateTime:
        return "System.DateTime";
    case NrbfPrimitive::UInt16:
        return "System.UInt16";
    case NrbfPrimitive::UInt32:
        return "System.UInt32";
    case NrbfPrimitive::UInt64:
        return "System.UInt64";
    case NrbfPrimitive::Null:
        return "null";
    case NrbfPrimitive::String:
        return "System.String";
    }
    return "?";
}

} // namespace

// Gives the type of an array whose elements have this type. Primitives, strings and objects have
// array kinds of their own; anything deeper is a system class known by name. Applied repeatedly,
// Int32 becomes a primitive array, then "System.Int32[][]", then "System.Int32[][][]". A class
// from a library keeps that library for its array.
NrbfType NrbfType::ArrayOf() const {
    switch (binary) {
    case NrbfBinaryType::Primitive:
        return PrimitiveArray(primitive);
    case NrbfBinaryType::String:
        return StringArray();
    case NrbfBinaryType::Object:
        return ObjectArray();
    case NrbfBinaryType::SystemClass:
        return SystemClass(className + "[]");
    case NrbfBinaryType::Class:
        return Class(className + "[]", library);
    case NrbfBinaryType::ObjectArray:
        return SystemClass("System.Object[][]");
    case NrbfBinaryType::StringArray:
        return SystemClass("System.String[][]");
    case NrbfBinaryType::PrimitiveArray:
        return SystemClass(std::string(PrimitiveName(primitive)) + "[][]");
    }
    return Object();
}

std::string NrbfType::Describe() const {
    switch (binary) {
    case NrbfBinaryType::Primitive:
        return PrimitiveName(primitive);
    case NrbfBinaryType::String:
        return "string";
    case NrbfBinaryType::Object:
        return "object";
    case NrbfBinaryType::SystemClass:
        return "system class " + className;
    case NrbfBinaryType::Class:
        return "class " + className + " (" + library + ")";
    case NrbfBinaryType::ObjectArray:
        return "object[]";
    case NrbfBinaryType::StringArray:
        return "string[]";
    case NrbfBinaryType::PrimitiveArray:
        return std::string(PrimitiveName(primitive)) + "[]";
    }
    return "?";
}

// Compares names exactly and returns the first match, so a later duplicate is not reachable by
// name.
int NrbfClassInfo::MemberIndex(std::string_view memberName) const {
    for (size_t i = 0; i < members.size(); ++i) {
        if (members[i].name == memberName) return int(i);
    }
    return -1;
}

NrbfPrimitive NrbfPrimitiveOf(const NrbfValue& value) {
    // The case numbers are positions of the alternatives in the NrbfValue variant. Reordering or
    // inserting alternatives there changes the answers here without a compile error, so the two
    // must be edited together.
    switch (value.index()) {
    case 1:
        return NrbfPrimitive::Boolean;
    case 2:
        return NrbfPrimitive::Int32;
    case 3:
        return NrbfPrimitive::Int64;
    case 4:
        return NrbfPrimitive::UInt32;
    case 5:
        return NrbfPrimitive::Single;
    case 6:
        return NrbfPrimitive::Double;
    case 7:
        return NrbfPrimitive::Decimal;
    default:
        return NrbfPrimitive::Null;
    }
}

// Width in bytes of the fixed-size primitives handled here. 0 means either Decimal, which has no
// fixed width, or an unsupported type; NrbfPrimitiveSupported tells the two apart. Int16, for one,
// has a name above but gives 0 and counts as unsupported.
size_t NrbfPrimitiveSize(NrbfPrimitive p) {
    switch (p) {
    case NrbfPrimitive::Boolean:
        return 1;
    case NrbfPrimitive::Int32:
    case NrbfPrimitive::UInt32:
    case NrbfPrimitive::Single:
        return 4;
    case NrbfPrimitive::Int64:
    case NrbfPrimitive::Double:
        return 8;
    default:
        return 0;
    }
}

bool NrbfPrimitiveSupported(NrbfPrimitive p) {
    return NrbfPrimitiveSize(p) != 0 || p == NrbfPrimitive::Decimal;
}

bool NrbfValidUtf8(std::string_view text) {
    const auto* s = reinterpret_cast<const unsigned char*>(text.data());
    const size_t n = text.size();
    size_t i = 0;
    while (i < n) {
        const unsigned char c = s[i];
        if (c < 0x80) {
            ++i;
            continue;
        }
        size_t len = 0;
        uint32_t cp = 0;
        // 0xC0 and 0xC1 are left out because they could only start overlong forms of ASCII; 0x80
        // to 0xBF are continuation bytes and cannot lead.
        if (c >= 0xC2 && c <= 0xDF) {
            len = 2;
            cp = c & 0x1F;
        } else if (c >= 0xE0 && c <= 0xEF) {
            len = 3;
            cp = c & 0x0F;
        } else if (c >= 0xF0 && c <= 0xF4) {
            len = 4;
            cp = c & 0x07;
        } else {
            return false;
        }
        // A sequence cut off by the end of the text is refused before its missing bytes are read.
        if (n - i < len) return false;
        for (size_t k = 1; k < len; ++k) {
            if ((s[i + k] & 0xC0) != 0x80) return false;
            // Each continuation byte adds six bits: E2 82 AC goes from 0x2 to 0x82 to 0x20AC.
            cp = (cp << 6) | (s[i + k] & 0x3F);
        }
        // Refuses overlong forms, such as E0 80 80 for 0, and values past the Unicode limit, such
        // as F4 90 80 80 for 0x110000.
        if ((len == 3 && cp < 0x800) || (len == 4 && (cp < 0x10000 || cp > 0x10FFFF))) return false;
        // Surrogate halves are not characters of their own in UTF-8: ED A0 80 decodes to 0xD800
        // and is refused.
        if (cp >= 0xD800 && cp <= 0xDFFF) return false;
        i += len;
    }
    return true;
}

// Accepts an optional minus, at least one digit, and optionally a point with at least one digit
// after it. "-12.50" and "007" pass; "+1", ".5", "5." and "1e3" do not.
bool NrbfValidDecimalText(std::string_view text) {
    if (text.empty() || text.size() > NRBF_MAX_DECIMAL_TEXT) return false;
    size_t i = text[0] == '-' ? 1 : 0;
    size_t intDigits = 0, fracDigits = 0;
    while (i < text.size() && text[i] >= '0' && text[i] <= '9')
        ++i, ++intDigits;
    if (intDigits == 0) return false;
    if (i < text.size() && text[i] == '.') {
        ++i;
        while (i < text.size() && text[i] >= '0' && text[i] <= '9')
            ++i, ++fracDigits;
        if (fracDigits == 0) return false;
    }
    return i == text.size();
}

const NrbfValue* NrbfObject::Member(std::string_view name) const {
    if (!cls) return nullptr;
    const int i = cls->MemberIndex(name);
    // An object may hold fewer values than its class has members; such a member counts as absent.
    if (i < 0 || size_t(i) >= values.size()) return nullptr;
    return &values[size_t(i)];
}

// Null when the value is not a reference, when its index lies outside the graph, or when the node
// is something other than an object, such as an array.
const NrbfObject* NrbfGraph::ObjectAt(const NrbfValue& value) const {
    const auto* ref = std::get_if<NrbfRef>(&value);
    if (!ref || ref->node >= nodes.size()) return nullptr;
    return std::get_if<NrbfObject>(&nodes[ref->node]);
}

const NrbfArray* NrbfGraph::ArrayAt(const NrbfValue& value) const {
    const auto* ref = std::get_if<NrbfRef>(&value);
    if (!ref || ref->node >= nodes.size()) return nullptr;
    return std::get_if<NrbfArray>(&nodes[ref->node]);
}

} // namespace eng
