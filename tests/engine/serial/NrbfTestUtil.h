#pragma once
/// Helpers of the serializer tests: reference stream files and edits of a graph's root object.
#include "engine/serial/Nrbf.h"

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace nrbf_test {

inline std::vector<uint8_t> DataFile(const std::string& name) {
    // The build names the folder: __FILE__ may be relative to the build folder (compiler caches rewrite it).
    const auto path = std::filesystem::path(QH_NRBF_TEST_DATA_DIR) / name;
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

inline eng::NrbfObject& RootObject(eng::NrbfGraph& g) {
    return std::get<eng::NrbfObject>(g.nodes[g.root]);
}

/// Gives the root object a class of its own (others sharing its class are untouched), then edits it.
inline void EditRoot(eng::NrbfGraph& g,
                     const std::function<void(eng::NrbfClassInfo&, std::vector<eng::NrbfValue>&)>& edit) {
    eng::NrbfObject& root = RootObject(g);
    auto cls = std::make_shared<eng::NrbfClassInfo>(*root.cls);
    edit(*cls, root.values);
    root.cls = cls;
}

inline void SetRootValue(eng::NrbfGraph& g, const std::string& member, eng::NrbfValue value) {
    EditRoot(g, [&](eng::NrbfClassInfo& cls, std::vector<eng::NrbfValue>& values) {
        values.at(size_t(cls.MemberIndex(member))) = std::move(value);
    });
}

inline const eng::NrbfValue& RootValue(eng::NrbfGraph& g, const std::string& member) {
    return *RootObject(g).Member(member);
}

} // namespace nrbf_test
