#pragma once
#include <string>

namespace qvvalidator {

// Outcome of a check: valid, or the reason in the operator's words.
struct Verdict {
    bool valid = false;
    std::string message; // empty when valid

    static Verdict ok() { return {true, {}}; }
    static Verdict fail(std::string why) { return {false, std::move(why)}; }
    explicit operator bool() const { return valid; }
};

} // namespace qvvalidator
