// The environment set for the toolkit before it starts.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "app/ToolkitEnvironment.h"
#include "tests/support/EnvironmentGuard.h"

namespace {

// An absent variable reads as "(unset)", so it never compares equal to an expected value, not even
// to "".
std::string Variable(const char* name)
{
    const char* value = std::getenv(name);
    return value ? value : "(unset)";
}

}  // namespace

TEST(ToolkitEnvironment, ForcesX11AndTurnsOpenGLOffUnlessAsked)
{
    const struct {
        const char* backend;  // "" = unset
        const char* gl;
        const char* expectedGl;
    } cases[] = {
        {"", "", "disable"},
        {"wayland", "", "disable"},
        {"x11", "gles", "gles"},  // asked for by whoever started the program
        {"wayland,x11", "disable", "disable"},
    };
    for (const auto& c : cases) {
        // A fresh guard for each case puts the variables back at the end of the iteration, so one
        // case cannot leak into the next.
        EnvironmentGuard environment;
        environment.Set("GDK_BACKEND", c.backend);
        environment.Set("GDK_GL", c.gl);
        PrepareToolkitEnvironment();
        // Whatever the backend was, including a list such as "wayland,x11", it ends up as exactly
        // "x11".
        EXPECT_EQ(Variable("GDK_BACKEND"), "x11") << c.backend;
        EXPECT_EQ(Variable("GDK_GL"), c.expectedGl) << c.gl;
    }
}
