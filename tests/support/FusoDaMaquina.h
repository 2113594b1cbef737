#pragma once
// The machine's own zone for a while (TZ), as a machine set up in another
// state, or kept in UTC, would have it. POSIX rules ("UTC0", "<-03>3",
// "<-04>4") need no zone database.
#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>

namespace qvtest {

class FusoDaMaquina {
public:
    explicit FusoDaMaquina(const char* zona)
    {
        if (const char* tz = std::getenv("TZ"))
            antes_ = tz;
        ::setenv("TZ", zona, 1);
        ::tzset();
    }
    ~FusoDaMaquina()
    {
        if (antes_)
            ::setenv("TZ", antes_->c_str(), 1);
        else
            ::unsetenv("TZ");
        ::tzset();
    }
    FusoDaMaquina(const FusoDaMaquina&) = delete;
    FusoDaMaquina& operator=(const FusoDaMaquina&) = delete;

private:
    std::optional<std::string> antes_;
};

// The zones a shop's machine may keep: UTC, São Paulo's and Manaus'.
inline constexpr const char* kFusosDasMaquinas[] = {"UTC0", "<-03>3", "<-04>4"};

} // namespace qvtest
