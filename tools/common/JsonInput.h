#pragma once
/// Reading the generators' JSON inputs: the file itself, and checks that name the faulty entry.
#include <functional>
#include <nlohmann/json.hpp>
#include <set>
#include <stdexcept>
#include <string>

namespace tools {

/// A mistake in a generator's input; the message names the entry.
struct InputError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

/// Throws InputError "where: what" ("what" alone without a where).
[[noreturn]] void Fail(const std::string& where, const std::string& what);
float Num(const nlohmann::json& j, const std::string& where);
/// Fails unless j is an object whose keys are all allowed.
void CheckKeys(const nlohmann::json& j, const std::set<std::string>& allowed, const std::string& where);

/// The parsed file; throws InputError "cannot read PATH" or "PATH: what went wrong".
nlohmann::json ReadJsonFile(const std::string& path);
/// Reads the file and hands it to parse; false with error set, naming the file, when the file cannot be read
/// or parsed or parse throws an InputError or a JSON error.
bool LoadJsonFile(const std::string& path, std::string& error,
                  const std::function<void(const nlohmann::json&)>& parse);

} // namespace tools
