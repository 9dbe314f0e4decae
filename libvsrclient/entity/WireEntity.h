// The live object of one wire of an open topology: the link joining a port
// of one entity to a port of another. On top of the generic live entity it
// keeps the wire's layout (two points and a drawing mode), the two ends
// (entity id, port and, when known, the entity), writes the display names of
// the ends into the wire's catalog entry, and offers the ten link-shaping
// values of the entry (loss, delay, duplication, bandwidth and MTU in each
// direction), sent to the platform when changed. Removal goes through the
// owning topology. GUI thread only.
#ifndef VSRCLIENT_WIREENTITY_H
#define VSRCLIENT_WIREENTITY_H

#include <libvsrclient/Topology.h>
#include <libvsrclient/entity/GenericEntity.h>

#include <common/layout.h>
#include <common/proxies_wire.h>

#include <QSharedPointer>
#include <QString>

namespace VsrClient
{

class WireEntry;

class WireEntityPrivate : public GenericEntityPrivate
{
public:
    WireEntityPrivate();
    ~WireEntityPrivate() override;

    Vsr::WireLayoutPtr layout;
    // The ends as parsed from plug strings; -1 until then (the topology
    // loads its wires without them).
    qlonglong fromEntityId = -1;
    qlonglong toEntityId = -1;
    int fromPort = -1;
    int toPort = -1;
    // Live entities at the ends, borrowed from the same topology; null
    // unless set.
    GenericEntity* toEntity = nullptr;
    GenericEntity* fromEntity = nullptr;
};

class WireEntity : public GenericEntity
{
    Q_OBJECT

public:
    // How the wire is drawn.
    enum VisualLayout
    {
        BASIC = 0,
        ONE_ANGLE = 1,
        TWO_ANGLE = 2
    };
    Q_ENUM(VisualLayout)

    Q_INVOKABLE explicit WireEntity(VsrClient::Topology* parent);
    Q_INVOKABLE WireEntity();
    ~WireEntity() override;

    // Keeps the proxy and sends the entity's initial requests; loaded()
    // follows. False, with nothing sent, for a null proxy.
    bool load(QSharedPointer<Vsr::ProxyWire> proxy, VsrClient::Topology* topology);
    // The same, after reading the two ends from plug strings ("<id>:<port>");
    // a string that is not exactly two parts leaves its end as it was, and a
    // part that is not a number reads as 0.
    bool load(QSharedPointer<Vsr::ProxyWire> proxy, const QString& from, const QString& to,
              VsrClient::Topology* topology);

    // Null until the topology sets one.
    Vsr::WireLayoutPtr layout() const;
    // Keeps a layout of this wire other than the one held and emits
    // layoutChanged(); a layout of another object is ignored. A null layout
    // while one is held throws IceUtil::NullHandleException.
    void setLayout(Vsr::WireLayoutPtr layout);
    // Throws IceUtil::NullHandleException without a layout.
    VisualLayout visualLayout() const;

    qlonglong fromEntityId() const;
    qlonglong toEntityId() const;
    int fromPort() const;
    int toPort() const;
    GenericEntity* fromEntity() const;
    GenericEntity* toEntity() const;

    // The entry, the current entry (working copy or entry) and the working
    // copy (made on first use) as wire entries; null for another class.
    WireEntry* wireEntry() const;
    WireEntry* currentWireEntry() const;
    WireEntry* editableWireEntry();

    // Link values of the current entry (0 before the entry is known). Left to
    // right is from the from end to the to end. Loss and duplication in
    // percent, delay in milliseconds, bandwidth in kB/s, MTU in bytes.
    int lossLeftToRight() const;
    int delayLeftToRight() const;
    int duplicationLeftToRight() const;
    int bandwidthLeftToRight() const;
    int mtuLeftToRight() const;
    int lossRightToLeft() const;
    int delayRightToLeft() const;
    int duplicationRightToLeft() const;
    int bandwidthRightToLeft() const;
    int mtuRightToLeft() const;
    // A new value goes into the working copy, which is sent to the platform;
    // the change comes back as an entry push. An unchanged value sends
    // nothing.
    void setLossLeftToRight(int value);
    void setDelayLeftToRight(int value);
    void setDuplicationLeftToRight(int value);
    void setBandwidthLeftToRight(int value);
    void setMtuLeftToRight(int value);
    void setLossRightToLeft(int value);
    void setDelayRightToLeft(int value);
    void setDuplicationRightToLeft(int value);
    void setBandwidthRightToLeft(int value);
    void setMtuRightToLeft(int value);

    // Asks the topology to remove the wire.
    void remove() override;
    // Also writes the labelled names of both ends when both end entities
    // are known.
    void setEntry(Vsr::EntityEntryPtr entry) override;

Q_SIGNALS:
    void layoutChanged();

protected:
    // Writes the end names from the topology's links of this wire, then
    // finishes loading.
    void _finishLoad() override;

private Q_SLOTS:
    void _toEntityEntryChangedSlot(VsrClient::GenericEntity* entity);
    void _fromEntityEntryChangedSlot(VsrClient::GenericEntity* entity);

private:
    typedef int (WireEntry::*LinkGetter)() const;
    typedef int (WireEntry::*LinkSetter)(int);

    WireEntityPrivate* d_func() const;
    int _linkValue(LinkGetter getter) const;
    void _setLinkValue(LinkGetter getter, LinkSetter setter, int value);
};

} // namespace VsrClient

#endif // VSRCLIENT_WIREENTITY_H
