/*
 * Shows how full a node is now and how full it would be with the planned placements. The
 * constructor copies the node's figures and draws the bars; after that, addEstimate and
 * removeEstimate move running totals, redraw the estimate bars through updateProgressBar and keep
 * one overload bit for processors and one for memory. The overloaded signal goes out when one of
 * these bits changes, not at each placement, so a listener sees transitions. An estimate of -1
 * means that nothing is planned.
 */
#include "NodeResourceWidget.h"
#include "ui_NodeResourceWidget.h"

#include <ResourceCache.h>

#include <libvsrclient/Formatting.h>
#include <libvsrclient/NodeInformation.h>

#include <QProgressBar>

#include <limits>

namespace Cpn
{

namespace
{

const QString RedLabel = QStringLiteral("QLabel{color:red;}");

// Progress bars count in int: larger figures are scaled down together, so
// that the bar keeps its proportion while its text shows the real figures.
int barUnits(qint64 figure, qint64 largest)
{
    const qint64 limit = std::numeric_limits<int>::max();
    // Figures that fit are used as they are, so the usual bar is exact and a zero range is never
    // used as a divisor.
    if (largest <= limit)
        return static_cast<int>(figure);
    // Goes through double because the product could exceed 64 bits. With a largest figure of
    // 4294967294, a figure of 2147483647 gives 1073741823, half of the int range.
    return static_cast<int>(static_cast<double>(figure) * static_cast<double>(limit) / static_cast<double>(largest));
}

} // namespace

NodeResourceWidget::NodeResourceWidget(VsrClient::NodeInformation* node, QWidget* parent) :
    QWidget(parent), ui(new Ui::NodeResourceWidget)
{
    m_key = node->key();
    m_name = node->name();
    m_entityCount = node->definedEntityCount();
    m_currentProcessors = node->allocatedVirtualProcessors();
    m_maximumProcessors = node->maxVirtualProcessors();
    m_currentMemory = memoryMiB(node->allocatedMemory());
    m_maximumMemory = memoryMiB(node->maxMemory());

    ui->setupUi(this);
    const QPixmap warning = pixmapFromResource(QStringLiteral(":/icons/warning--14.svgh"));
    ui->warningCPULabel->setPixmap(warning);
    ui->warningMemoryLabel->setPixmap(warning);
    // The label shows rich text, so the name is escaped lest a character such as an ampersand be
    // read as markup.
    ui->nodeNameLabel->setText(QStringLiteral("<u>%1</u>").arg(m_name.toHtmlEscaped()));
    updateEntityCount();
    ui->warningCPULabel->hide();
    ui->warningMemoryLabel->hide();

    bool overloaded = false;
    updateProgressBar(m_currentProcessors, m_maximumProcessors, ui->CPUcurrentProgressBar, &overloaded, false, false);
    // The -1 draws the estimate bar as a plain grey one, as there is no placement yet.
    updateProgressBar(-1, m_maximumProcessors, ui->CPUPrevisionProgressBar, &overloaded, true, false);
    if (overloaded) {
        ui->CPUNameLabel->setStyleSheet(RedLabel);
        m_overloadFlags = ProcessorsOverloaded;
    }
    // updateProgressBar only sets this variable, so the processors' result must be cleared before
    // memory is judged.
    overloaded = false;
    updateProgressBar(m_currentMemory, m_maximumMemory, ui->memoryCurrentProgressBar, &overloaded, false, true);
    updateProgressBar(-1, m_maximumMemory, ui->memoryPrevisionProgressBar, &overloaded, true, false);
    if (overloaded) {
        ui->MemoryNameLabel->setStyleSheet(RedLabel);
        // The memory bit cannot be set yet, so adding it equals setting it. No signal is sent from
        // here, since nothing can be connected during construction; overloadFlags() gives the
        // starting state.
        m_overloadFlags += MemoryOverloaded;
    }
}

NodeResourceWidget::~NodeResourceWidget()
{
    delete ui;
}

qint64 NodeResourceWidget::memoryMiB(qint64 kibibytes)
{
    // Whole division drops the remainder: 2047 KiB gives 1 MiB.
    return kibibytes / 1024;
}

QString NodeResourceWidget::key() const
{
    return m_key;
}

QString NodeResourceWidget::name() const
{
    return m_name;
}

qint64 NodeResourceWidget::currentProcessors() const
{
    return m_currentProcessors;
}

qint64 NodeResourceWidget::currentMemory() const
{
    return m_currentMemory;
}

int NodeResourceWidget::overloadFlags() const
{
    return m_overloadFlags;
}

void NodeResourceWidget::updateProgressBar(qint64 value, qint64 maximum, QProgressBar* bar, bool* overloaded,
                                           bool estimate, bool memory)
{
    // The range grows with the value, so an overload fills the bar instead of falling outside its
    // range. With value 12 and maximum 8 the range is 12, the bar is full and red, and the text
    // reads "12 / 8 (150%)".
    const qint64 range = qMax(value, maximum);
    bar->setRange(0, barUnits(range, range));
    bar->setValue(barUnits(value, range));

    QString text;
    if (value != 0 || !estimate) {
        if (memory)
            text = QStringLiteral("%1 / %2").arg(VsrClient::formatSize(value, 2, 1024),
                                                 VsrClient::formatSize(maximum, 2, 1024));
        else
            text = QStringLiteral("%1 / %2").arg(value).arg(maximum);
        // Skips the percentage where it would divide by zero or describe the -1 marker.
        if (maximum != 0 && value > 0) {
            const qint64 percent = static_cast<qint64>(static_cast<double>(value) / static_cast<double>(maximum) * 100);
            text += QStringLiteral(" (%1%)").arg(percent);
        }
    }
    bar->setFormat(text);
    bar->setEnabled(true);

    // Overload is tested first, so red wins over the colours of both the current and the estimate
    // bars.
    if (value > maximum) {
        bar->setStyleSheet(QStringLiteral("text-align: center; selection-background-color: red;"));
        *overloaded = true;
    } else if (!estimate) {
        bar->setStyleSheet(QStringLiteral("text-align: center; selection-background-color: #94C2FF;"));
    } else if (value == -1) {
        // Replaces what was set above for -1: no text, and a full range so that the grey covers
        // the whole bar.
        bar->setFormat(QString());
        bar->setEnabled(false);
        bar->setRange(0, 100);
        bar->setValue(100);
        bar->setStyleSheet(QStringLiteral("text-align: center;selection-background-color: gray;"));
    } else {
        bar->setStyleSheet(QStringLiteral("text-align: center; selection-background-color: #43ACE8;"));
    }
}

void NodeResourceWidget::addEstimate(qint64 processors, qint64 memory)
{
    m_estimatedProcessors += processors;
    m_estimatedMemory += memory;
    bool overloaded = false;
    // The estimate is the current allocation plus everything planned, so a placement can overload
    // a node that is not overloaded now.
    updateProgressBar(m_estimatedProcessors + m_currentProcessors, m_maximumProcessors, ui->CPUPrevisionProgressBar,
                      &overloaded, true, false);
    // Acts only when the bit is still clear, so further placements on an overloaded node do not
    // signal again.
    if (overloaded && !(m_overloadFlags & ProcessorsOverloaded)) {
        m_overloadFlags |= ProcessorsOverloaded;
        ui->CPUNameLabel->setStyleSheet(RedLabel);
        ui->warningCPULabel->show();
        // The local variable hides the signal of the same name, hence this->. If one placement
        // overloads both resources, two signals go out: the first has the processors bit alone
        // newly set, the second has both.
        emit this->overloaded(m_key, m_overloadFlags);
    }
    overloaded = false;
    updateProgressBar(m_estimatedMemory + m_currentMemory, m_maximumMemory, ui->memoryPrevisionProgressBar,
                      &overloaded, true, true);
    if (overloaded && !(m_overloadFlags & MemoryOverloaded)) {
        m_overloadFlags |= MemoryOverloaded;
        ui->MemoryNameLabel->setStyleSheet(RedLabel);
        ui->warningMemoryLabel->show();
        emit this->overloaded(m_key, m_overloadFlags);
    }
    ++m_estimatedEntityCount;
    updateEntityCount();
}

void NodeResourceWidget::removeEstimate(qint64 processors, qint64 memory)
{
    m_estimatedMemory -= memory;
    // Must come before the bars are redrawn, because a count of zero is what selects the -1 marker
    // below.
    --m_estimatedEntityCount;
    m_estimatedProcessors -= processors;
    bool changed = false;
    bool overloaded = false;
    updateProgressBar(m_estimatedEntityCount == 0 ? -1 : m_estimatedProcessors + m_currentProcessors,
                      m_maximumProcessors, ui->CPUPrevisionProgressBar, &overloaded, true, false);
    if (!overloaded && (m_overloadFlags & ProcessorsOverloaded)) {
        m_overloadFlags &= ~ProcessorsOverloaded;
        ui->CPUNameLabel->setStyleSheet(QString());
        ui->warningCPULabel->hide();
        changed = true;
    }
    overloaded = false;
    updateProgressBar(m_estimatedEntityCount == 0 ? -1 : m_estimatedMemory + m_currentMemory, m_maximumMemory,
                      ui->memoryPrevisionProgressBar, &overloaded, true, true);
    if (!overloaded && (m_overloadFlags & MemoryOverloaded)) {
        m_overloadFlags &= ~MemoryOverloaded;
        ui->MemoryNameLabel->setStyleSheet(QString());
        ui->warningMemoryLabel->hide();
        changed = true;
    }
    updateEntityCount();
    if (m_estimatedEntityCount == 0) {
        ui->warningCPULabel->hide();
        ui->warningMemoryLabel->hide();
    }
    // Sent once after both checks, so the listener gets the final flags even when both bits were
    // cleared.
    if (changed)
        emit this->overloaded(m_key, m_overloadFlags);
}

void NodeResourceWidget::updateEntityCount()
{
    QString text = QObject::tr("Number of entities: cur = ") + QStringLiteral("<b>%1</b>").arg(m_entityCount);
    // The estimate part appears only while something is planned: 5 entities with 2 placements read
    // "cur = 5 / est = 7 (+2)".
    if (m_estimatedEntityCount != 0)
        text += QStringLiteral(" / est = ")
                + QStringLiteral(" <b>%1 <I>(+%2)</I></b>")
                      .arg(m_entityCount + m_estimatedEntityCount)
                      .arg(m_estimatedEntityCount);
    ui->numberEntitieslabel->setText(text);
}

} // namespace Cpn
