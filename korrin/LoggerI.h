// Sends the Ice library's own log output into Qt's message log, category
// "ice".
#ifndef KORRIN_LOGGERI_H
#define KORRIN_LOGGERI_H

#include <Ice/Logger.h>

namespace Korrin
{

class LoggerI : public Ice::Logger
{
public:
    void print(const std::string& message) override;
    void trace(const std::string& category, const std::string& message) override;
    void warning(const std::string& message) override;
    void error(const std::string& message) override;
    std::string getPrefix() override;
    Ice::LoggerPtr cloneWithPrefix(const std::string& prefix) override;
};

} // namespace Korrin

#endif
