#pragma once
#include <optional>
#include <string>

namespace qvtest {

// Where the throwaway PostgreSQL cluster of the test command listens.
// The test command exports QV_PG_HOST, QV_PG_PORT, QV_PG_USER and
// QV_PG_PASSWORD; QV_PG_REQUIRED=1 turns a missing server into a failure
// instead of a skip (the CI run sets it).
struct PostgresParams {
    std::string host;
    int port = 5432;
    std::string user;
    std::string password;
};

std::optional<PostgresParams> postgresParams();
bool postgresRequired();

// Use at the top of a test that needs the server:
//   QV_REQUIRE_POSTGRES(params);
#define QV_REQUIRE_POSTGRES(var) \
    auto var##_opt = ::qvtest::postgresParams(); \
    if (!var##_opt) { \
        if (::qvtest::postgresRequired()) \
            FAIL() << "QV_PG_HOST/QV_PG_PORT not set but QV_PG_REQUIRED=1"; \
        GTEST_SKIP() << "no PostgreSQL test server (QV_PG_HOST unset)"; \
    } \
    /* `var` is the name declared: it cannot take parentheses. */ \
    const ::qvtest::PostgresParams& var = *var##_opt /* NOLINT(bugprone-macro-parentheses) */

} // namespace qvtest
