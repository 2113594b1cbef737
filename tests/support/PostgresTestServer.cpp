/*
 * Reads the PostgreSQL test server's address and login from the environment; no host means no
 * server, and a blank port or user falls back to 5432 or "postgres".
 */
#include "tests/support/PostgresTestServer.h"

#include <cstdlib>

namespace qvtest {

// An unset variable and an empty one read the same.
static std::string env(const char* name)
{
    const char* v = std::getenv(name);
    return v ? std::string(v) : std::string();
}

std::optional<PostgresParams> postgresParams()
{
    PostgresParams p;
    p.host = env("QV_PG_HOST");
    if (p.host.empty())
        return std::nullopt;
    std::string port = env("QV_PG_PORT");
    if (!port.empty())
        p.port = std::stoi(port); // a port that is no number fails loudly
    p.user = env("QV_PG_USER");
    if (p.user.empty())
        p.user = "postgres";
    p.password = env("QV_PG_PASSWORD");
    return p;
}

bool postgresRequired() { return env("QV_PG_REQUIRED") == "1"; }

} // namespace qvtest
