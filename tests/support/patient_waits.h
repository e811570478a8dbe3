#pragma once

// GUI tests run beside many others on a shared build machine: a wait for a screen, an image or a
// player that takes a second on a quiet machine has taken over five under load. A wait ends as
// soon as its condition holds, so a longer bound costs nothing while all is well; it only turns a
// slow machine's pass from a failure into a pass. Include this instead of <QTest>.
#include <QTest>

#undef QTRY_VERIFY
#undef QTRY_VERIFY2
#undef QTRY_COMPARE
#define QTRY_VERIFY(expr) QTRY_VERIFY_WITH_TIMEOUT(expr, 20000)
#define QTRY_VERIFY2(expr, messageExpression)                                                      \
    QTRY_VERIFY2_WITH_TIMEOUT(expr, messageExpression, 20000)
#define QTRY_COMPARE(expr, expected) QTRY_COMPARE_WITH_TIMEOUT(expr, expected, 20000)
