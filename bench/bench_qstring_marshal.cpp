// Cost of marshalling a large list of QStrings, relative to copying the
// same number of bytes with memcpy. Both halves run in one process, on the
// same data, so the reported "ratio" counter is comparable across machines.
#include <QtIce/QtStreamHelpers.h>

#include <Ice/Ice.h>

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstring>
#include <vector>

namespace
{

QStringList makeList(int count)
{
    QStringList list;
    list.reserve(count);
    for(int i = 0; i < count; ++i)
    {
        // The padding runs from 0 to 63 characters and then starts again, so lengths vary; the
        // accents keep the text from being plain ASCII.
        list << QStringLiteral("entity-%1 \u00e9t\u00e9 %2").arg(i).arg(QString(i % 64, QLatin1Char('x')));
    }
    return list;
}

void BM_QStringListMarshalVsMemcpy(benchmark::State& state)
{
    Ice::CommunicatorPtr communicator = Ice::initialize();
    const QStringList list = makeList(static_cast<int>(state.range(0)));

    // Marshalled once outside the timing, to give the copy half exactly the bytes that the list
    // turns into.
    Ice::OutputStream probe(communicator);
    probe.write(list);
    const std::vector<Ice::Byte> source(probe.b.begin(), probe.b.end());
    std::vector<Ice::Byte> target(source.size());

    double marshalNs = 0;
    double copyNs = 0;
    typedef std::chrono::steady_clock Clock;
    for(auto _ : state)
    {
        Clock::time_point t0 = Clock::now();
        // A new stream each time puts its buffer's growth in the marshalling time. It is destroyed
        // after t2, so its release counts in neither half.
        Ice::OutputStream os(communicator);
        os.write(list);
        benchmark::DoNotOptimize(os.b.begin());
        Clock::time_point t1 = Clock::now();
        std::memcpy(target.data(), source.data(), source.size());
        // Without these two barriers the compiler could drop the copy, whose result is not read.
        benchmark::DoNotOptimize(target.data());
        benchmark::ClobberMemory();
        Clock::time_point t2 = Clock::now();
        marshalNs += std::chrono::duration<double, std::nano>(t1 - t0).count();
        copyNs += std::chrono::duration<double, std::nano>(t2 - t1).count();
    }
    state.counters["bytes"] = static_cast<double>(source.size());
    // Totals over the whole run: 3,000 ns against 1,000 ns gives 3.
    state.counters["ratio"] = copyNs > 0 ? marshalNs / copyNs : 0;

    QStringList back;
    // Checked after the loop, so that reading back costs no measured time.
    Ice::InputStream is(communicator, std::make_pair(source.data(), source.data() + source.size()));
    is.read(back);
    if(back != list)
    {
        state.SkipWithError("round trip changed the list");
    }
    communicator->destroy();
}

} // namespace

BENCHMARK(BM_QStringListMarshalVsMemcpy)->Arg(1000)->Arg(100000);

BENCHMARK_MAIN();
