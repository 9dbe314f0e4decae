#ifndef VSRCLIENT_WIREENTRY_H
#define VSRCLIENT_WIREENTRY_H

#include <libvsrclient/EntityEntry.h>

namespace VsrClient
{

class WireEntryPrivate : public EntityEntryPrivate
{
public:
    WireEntryPrivate();
    WireEntryPrivate(const WireEntryPrivate& other, const Vsr::WireEntryPtr& data,
                     const Vsr::WireEntryPropertiesPtr& properties);

    // Display texts of the wire's two ends; kept by the client only.
    QString fromEndName;
    QString toEndName;
};

// Catalog entry of a wire: the impairments of the link in each direction.
// The forward values govern the traffic from the from end to the to end, the
// backward values the other direction. Setters never refuse: 0 set, 2
// unchanged.
class WireEntry : public EntityEntry
{
    Q_OBJECT

public:
    Q_INVOKABLE explicit WireEntry(Vsr::EntityEntryPtr wireEntry, QObject* parent = nullptr);

    WireEntry* clone(QObject* parent = nullptr) const override;

    Vsr::WireEntryPtr wireEntryPtr() const;

    int lossForward() const;
    int setLossForward(int value);
    bool changeLossForward(int value);
    int delayForward() const;
    int setDelayForward(int value);
    bool changeDelayForward(int value);
    int duplicationForward() const;
    int setDuplicationForward(int value);
    bool changeDuplicationForward(int value);
    int bandwidthForward() const;
    int setBandwidthForward(int value);
    bool changeBandwidthForward(int value);
    int mtuForward() const;
    int setMtuForward(int value);
    bool changeMtuForward(int value);
    int lossBackward() const;
    int setLossBackward(int value);
    bool changeLossBackward(int value);
    int delayBackward() const;
    int setDelayBackward(int value);
    bool changeDelayBackward(int value);
    int duplicationBackward() const;
    int setDuplicationBackward(int value);
    bool changeDuplicationBackward(int value);
    int bandwidthBackward() const;
    int setBandwidthBackward(int value);
    bool changeBandwidthBackward(int value);
    int mtuBackward() const;
    int setMtuBackward(int value);
    bool changeMtuBackward(int value);

    QString fromEndName() const;
    void setFromEndName(const QString& name);
    QString toEndName() const;
    void setToEndName(const QString& name);

protected:
    WireEntry(WireEntryPrivate& d, QObject* parent);

private:
    // The Slice object as a wire; throws IceUtil::NullHandleException when
    // there is none or it is of another class.
    Vsr::WireEntryPtr checkedWire() const;
    int setValue(int Vsr::WireEntry::*field, int value);

    Q_DECLARE_PRIVATE_D(d_item, WireEntry)
};

} // namespace VsrClient

#endif // VSRCLIENT_WIREENTRY_H
