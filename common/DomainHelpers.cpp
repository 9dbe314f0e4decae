/*
 * Tests whether a domain entry can be the base of a linked clone or is one itself, makes UUID
 * strings and checks file names. Both candidate tests share the same gate and differ only in
 * whether linkedBaseUuid must be empty, so an entry passes at most one of them.
 */
#include <common/DomainHelpers.h>

#include <IceUtil/Exception.h>

#include <QUuid>

namespace
{

// The domain behind an entry that may take part in linked cloning, else
// null. Throws for a null handle.
Vsr::DomainEntryPtr linkableDomain(const Vsr::EntityEntryPtr& entry)
{
    if(!entry)
    {
        throw IceUtil::NullHandleException(__FILE__, __LINE__);
    }
    if(entry->linkedCloneDisabled)
    {
        return nullptr;
    }
    // Null for an entry of another kind, which both callers turn into false.
    return Vsr::DomainEntryPtr::dynamicCast(entry);
}

bool hasLinkableType(const Vsr::DomainEntryPtr& domain)
{
    return domain->domainType == QLatin1String("kvm") || domain->domainType == QLatin1String("qemu");
}

} // namespace

bool isLinkedCloneCandidate(const Vsr::EntityEntryPtr& entry)
{
    const Vsr::DomainEntryPtr domain = linkableDomain(entry);
    return domain && domain->linkedBaseUuid.isEmpty() && hasLinkableType(domain);
}

bool isLinkedDomainCandidate(const Vsr::EntityEntryPtr& entry)
{
    const Vsr::DomainEntryPtr domain = linkableDomain(entry);
    return domain && !domain->linkedBaseUuid.isEmpty() && hasLinkableType(domain);
}

QString newUuidString()
{
    return QUuid::createUuid().toString(QUuid::WithoutBraces);
}

bool isPlainFileName(const QString& name)
{
    // The limit counts bytes, not characters: 128 times "é" is 256 bytes and is refused.
    if(name.isEmpty() || name.toUtf8().size() > 255 || name.startsWith(QLatin1Char('.')))
    {
        return false;
    }
    for(const QChar c : name)
    {
        if(c == QLatin1Char('/') || c == QLatin1Char('\\') || c.unicode() < 0x20 || c.unicode() == 0x7f)
        {
            return false;
        }
    }
    return true;
}
