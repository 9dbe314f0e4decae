/*
 * Builds the parentless login back end, keeping the concrete class out of the header.
 */
#include "LoginService.h"

#include "FactoryLoginService.h"

namespace Cpn {

LoginService::LoginService(QObject *parent)
    : QObject(parent)
{
}

LoginService::~LoginService() = default;

std::unique_ptr<LoginService> LoginService::create()
{
    return std::make_unique<FactoryLoginService>();
}

} // namespace Cpn
