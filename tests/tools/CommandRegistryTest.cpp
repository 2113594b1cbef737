/*
 * Tests the dispatch of CommandRegistry with a single echo routine in place of the real commands.
 * A run looks the routine up by name, passes on the remaining arguments and reports exit code,
 * output and error text.
 */
#include "tools/qvtool/CommandRegistry.h"

#include <gtest/gtest.h>
#include <sstream>

using namespace qvtool;

namespace {

CommandRegistry sampleRegistry()
{
    CommandRegistry r;
    // The handler receives the arguments without the routine's name, so a[0] is the text to echo.
    // requireArgs stops a wrong count before that index is used.
    r.add({"Eco", "<text>", "echoes its argument", [](const Args& a, std::ostream& out, std::ostream&) {
               requireArgs(a, 1, 1);
               out << a[0] << '\n';
               return 0;
           }});
    return r;
}

struct Run {
    int code;
    std::string out, err;
};

Run run(const CommandRegistry& r, Args argv)
{
    std::ostringstream out, err;
    int code = r.dispatch(argv, out, err);
    return {code, out.str(), err.str()};
}

} // namespace

TEST(QvtoolDispatch, RunsNamedRoutineAndPrintsOneLine)
{
    auto r = run(sampleRegistry(), {"Eco", "1.234,50"});
    EXPECT_EQ(r.code, 0);
    EXPECT_EQ(r.out, "1.234,50\n");
}

TEST(QvtoolDispatch, UnknownRoutineAndBadUsageExitWithTwo)
{
    auto unknown = run(sampleRegistry(), {"Nada"});
    EXPECT_EQ(unknown.code, 2);
    EXPECT_NE(unknown.err.find("unknown routine"), std::string::npos);

    // The usage line is put together from the name and the argument text given at registration.
    auto usage = run(sampleRegistry(), {"Eco"});
    EXPECT_EQ(usage.code, 2);
    EXPECT_NE(usage.err.find("usage: qvtool Eco <text>"), std::string::npos);
}

TEST(QvtoolDispatch, RegisteringANameTwiceIsRefused)
{
    CommandRegistry r = sampleRegistry();
    EXPECT_THROW(r.add({"Eco", "", "", nullptr}), std::logic_error);
}
