// Gives the tests of a program one QApplication.

#include <gtest/gtest.h>

#include <QApplication>
#include <optional>

namespace {

// Creates one QApplication before the first test and destroys it after the last; GoogleTest owns
// the environment.
class ApplicationEnvironment : public testing::Environment {
public:
    void SetUp() override { m_application.emplace(m_argc, m_argv); }
    void TearDown() override { m_application.reset(); }

private:
    // QApplication refers to these for its whole life, so they are declared before it.
    char m_name[sizeof "brisca"] = "brisca";
    char* m_argv[2] = {m_name, nullptr};
    int m_argc = 1;
    std::optional<QApplication> m_application;
};

const testing::Environment* const kEnvironment =
    testing::AddGlobalTestEnvironment(new ApplicationEnvironment);

}  // namespace
