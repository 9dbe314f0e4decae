#ifndef CPN_NODERESOURCEWIDGET_H
#define CPN_NODERESOURCEWIDGET_H

#include <QWidget>

class QProgressBar;

namespace Ui
{
class NodeResourceWidget;
}

namespace VsrClient
{
class NodeInformation;
}

namespace Cpn
{

// One node's panel in the load balancer: its name, its number of entities
// and, for processors and memory, a bar of the current allocation and one of
// the estimate (the allocation plus the placements planned on the node).
// The node's figures are read once, when the panel is built; memory is in
// MiB.
class NodeResourceWidget : public QWidget
{
    Q_OBJECT

public:
    enum OverloadFlag
    {
        ProcessorsOverloaded = 2,
        MemoryOverloaded = 4
    };

    NodeResourceWidget(VsrClient::NodeInformation* node, QWidget* parent);
    ~NodeResourceWidget() override;

    QString key() const;
    QString name() const;
    qint64 currentProcessors() const;
    qint64 currentMemory() const;
    int overloadFlags() const;

    // One placement more, or one withdrawn (with the figures it added).
    void addEstimate(qint64 processors, qint64 memory);
    void removeEstimate(qint64 processors, qint64 memory);

    // The node's memory figures in MiB.
    static qint64 memoryMiB(qint64 kibibytes);

public Q_SLOTS:
    // Sets one bar; sets *overloaded when value exceeds maximum (never
    // clears it).
    virtual void updateProgressBar(qint64 value, qint64 maximum, QProgressBar* bar, bool* overloaded, bool estimate,
                                   bool memory);

Q_SIGNALS:
    void overloaded(QString key, int flags);

private:
    void updateEntityCount();

    Ui::NodeResourceWidget* ui;
    QString m_key;
    QString m_name;
    int m_entityCount = 0;
    int m_estimatedEntityCount = 0;
    qint64 m_currentProcessors = 0;
    qint64 m_maximumProcessors = 0;
    qint64 m_estimatedProcessors = 0;
    qint64 m_currentMemory = 0;
    qint64 m_maximumMemory = 0;
    qint64 m_estimatedMemory = 0;
    int m_overloadFlags = 1;
};

} // namespace Cpn

#endif // CPN_NODERESOURCEWIDGET_H
