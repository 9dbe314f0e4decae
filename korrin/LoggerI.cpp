/*
 * Passes the Ice library's messages to the lcIce category, one Qt severity for each kind of Ice
 * message, with the text read as UTF-8 and printed without quotes.
 */
#include <korrin/LoggerI.h>
#include <korrin/Logging.h>

namespace Korrin
{

void LoggerI::print(const std::string& message)
{
    qCInfo(lcIce).noquote() << "Ice:" << QString::fromUtf8(message.c_str());
}

void LoggerI::trace(const std::string& category, const std::string& message)
{
    qCDebug(lcIce).noquote() << QStringLiteral("Ice: %1: %2").arg(QString::fromUtf8(category.c_str()),
                                                                  QString::fromUtf8(message.c_str()));
}

void LoggerI::warning(const std::string& message)
{
    qCWarning(lcIce).noquote() << "Ice:" << QString::fromUtf8(message.c_str());
}

void LoggerI::error(const std::string& message)
{
    qCCritical(lcIce).noquote() << "Ice:" << QString::fromUtf8(message.c_str());
}

std::string LoggerI::getPrefix()
{
    return std::string();
}

Ice::LoggerPtr LoggerI::cloneWithPrefix(const std::string&)
{
    // Ice::LoggerPtr counts references inside the object, so this adds an owner and not a second
    // count.
    return this;
}

} // namespace Korrin
