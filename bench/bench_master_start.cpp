// Start-up of the local master against the size of its catalog: generated
// catalogs of 1,000, 10,000 and 20,000 entity entries, each start timed
// from the master's launch until its objects answer. The baseline is
// the same master with an empty catalog, started in the same rounds; runs
// are interleaved and medians reported, with the cost per entry so that
// growth beyond linear shows.
//
//   bench_master_start [rounds [other-localmaster]]
//
// rounds is 3 by default; with another build's localmaster program (an
// earlier revision), both run in the same rounds and are reported side by
// side.
#include "GeneratedSeed.h"

#include <LoopbackFramework.h>

#include <Ice/Ice.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QMap>
#include <QTextStream>

#include <algorithm>
#include <map>
#include <memory>
#include <vector>

namespace
{

QTextStream out(stdout);

double median(std::vector<qint64> values)
{
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return n % 2 ? double(values[n / 2]) : (values[n / 2 - 1] + values[n / 2]) / 2.0;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const int rounds = argc > 1 ? qMax(1, QString::fromLocal8Bit(argv[1]).toInt()) : 3;
    const QList<int> sizes{ 0, 1000, 10000, 20000 };
    QStringList programs{ QStringLiteral(CAPRONA_LOCALMASTER_PROGRAM) };
    if (argc > 2) {
        programs.append(QString::fromLocal8Bit(argv[2]));
    }

    std::map<int, std::unique_ptr<GeneratedSeed>> seeds;
    for (int size : sizes) {
        seeds[size].reset(new GeneratedSeed(QStringLiteral(CAPRONA_SOURCE_SEED), size, 0));
        if (!seeds[size]->valid()) {
            out << "cannot write the seed of " << size << " entries\n";
            return 1;
        }
    }

    Ice::InitializationData init;
    init.properties = Ice::createProperties();
    init.properties->setProperty("Ice.Default.InvocationTimeout", "300000");
    const Ice::CommunicatorHolder communicator(init);

    // Start times by program, then by catalog size.
    QMap<QString, QMap<int, std::vector<qint64>>> times;
    for (int round = 0; round < rounds; ++round) {
        for (int size : sizes) {
            for (const QString& program : programs) {
                LoopbackFramework framework;
                framework.setSeedDirectory(seeds[size]->path());
                framework.setMasterProgram(program);
                if (!framework.start()) {
                    out << program << " with " << size << " entries failed: " << framework.errorString() << "\n";
                    return 1;
                }
                // The master's objects answer once its state is seeded.
                try {
                    communicator->stringToProxy(framework.masterProxy().toStdString())->ice_timeout(-1)->ice_ping();
                } catch (const Ice::Exception& e) {
                    out << program << " with " << size << " entries does not answer: " << e.what() << "\n";
                    return 1;
                }
                QElapsedTimer now;
                now.start();
                const qint64 ms = now.msecsSinceReference() - framework.masterLaunchedAt();
                times[program][size].push_back(ms);
                out << "round " << round + 1 << ", " << size << " entries, " << program << ": " << ms << " ms\n";
                out.flush();
            }
        }
    }

    for (const QString& program : programs) {
        const double baseline = median(times[program].value(0));
        out << "\n" << program << ": start-up (median of " << rounds << " interleaved rounds)\n";
        out << QStringLiteral("%1 %2 %3 %4\n")
                   .arg(QStringLiteral("entries"), 8)
                   .arg(QStringLiteral("start ms"), 10)
                   .arg(QStringLiteral("ratio to empty"), 15)
                   .arg(QStringLiteral("us per entry"), 13);
        for (int size : sizes) {
            const double ms = median(times[program].value(size));
            out << QStringLiteral("%1 %2 %3 %4\n")
                       .arg(size, 8)
                       .arg(ms, 10, 'f', 0)
                       .arg(baseline > 0 ? ms / baseline : 0.0, 15, 'f', 2)
                       .arg(size > 0 ? (ms - baseline) * 1000.0 / size : 0.0, 13, 'f', 1);
        }
    }
    out << "target: 20,000 entries start in under 2,000 ms\n";
    return 0;
}
