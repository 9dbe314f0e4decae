// Linked clones and UUIDs. Linked clones exist only for "kvm" and "qemu"
// domains.
#ifndef COMMON_DOMAINHELPERS_H
#define COMMON_DOMAINHELPERS_H

#include <common/entries.h>

#include <QString>

// True for an entry that may be the base of a linked clone: a "kvm" or
// "qemu" domain, not itself linked to a base, whose linked cloning is not
// disabled. A null handle throws IceUtil::NullHandleException.
bool isLinkedCloneCandidate(const Vsr::EntityEntryPtr& entry);

// True for a "kvm" or "qemu" domain that is linked to a base domain and
// whose linked cloning is not disabled. A null handle throws.
bool isLinkedDomainCandidate(const Vsr::EntityEntryPtr& entry);

// A new random UUID without braces: 36 lower-case characters.
QString newUuidString();

// True for a name the platform accepts for a file it keeps in a domain's
// folder (a disk image, a kernel): not empty, at most 255 bytes in UTF-8,
// no "/" or "\\", no leading dot, no control character. Clients check disk
// names with it before they send them.
bool isPlainFileName(const QString& name);

#endif
