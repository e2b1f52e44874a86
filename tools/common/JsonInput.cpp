/*
 * Turns mistakes in JSON input into messages a user can act on. The checks throw InputError naming
 * the entry, and LoadJsonFile catches these and the JSON library's own exceptions and hands them
 * back as an error string.
 */
#include "tools/common/JsonInput.h"

#include <fstream>

namespace tools {

void Fail(const std::string& where, const std::string& what) {
    throw InputError(where.empty() ? what : where + ": " + what);
}

float Num(const nlohmann::json& j, const std::string& where) {
    if (!j.is_number()) Fail(where, "expected a number, got " + j.dump());
    return j.get<float>();
}

void CheckKeys(const nlohmann::json& j, const std::set<std::string>& allowed, const std::string& where) {
    if (!j.is_object()) Fail(where, "expected an object, got " + j.dump());
    for (auto it = j.begin(); it != j.end(); ++it)
        if (!allowed.count(it.key())) Fail(where, "unknown key '" + it.key() + "'");
}

nlohmann::json ReadJsonFile(const std::string& path) {
    std::ifstream in(path);
    if (!in) throw InputError("cannot read " + path);
    try {
        return nlohmann::json::parse(in);
    } catch (const nlohmann::json::exception& e) {
        throw InputError(path + ": " + e.what());
    }
}

bool LoadJsonFile(const std::string& path, std::string& error,
                  const std::function<void(const nlohmann::json&)>& parse) {
    nlohmann::json root;
    try {
        root = ReadJsonFile(path);
    } catch (const InputError& e) {
        // ReadJsonFile has already put the path into its message, so it is passed on unchanged.
        // Errors from parse know only the entry, which is why the handlers below add the path.
        error = e.what();
        return false;
    }
    try {
        parse(root);
        return true;
    } catch (const nlohmann::json::exception& e) {
        error = path + ": " + e.what();
    } catch (const InputError& e) {
        error = path + ": " + e.what();
    }
    return false;
}

} // namespace tools
