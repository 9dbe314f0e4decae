/*
 * Loads translation catalogues through the framework and rounds integers to a step.
 */
#include <common/PlatformHelpers.h>

#include <korrin/Instance.h>

void installTranslator(const QString& prefix)
{
    if(Korrin::Instance* instance = Korrin::Instance::instance())
    {
        instance->loadTranslation(prefix, QStringLiteral(":/translations"));
    }
}

int roundToMultiple(int value, int step)
{
    if(step == 0)
    {
        return 0;
    }
    const int remainder = value % step;
    if(remainder == 0)
    {
        return value;
    }
    // With step 5, half is 2: 12 becomes 15, 11 becomes 10, and -12, with remainder -2, becomes
    // -10.
    const int half = step / 2;
    return half <= remainder ? value - remainder + step : value - remainder;
}
