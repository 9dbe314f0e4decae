// A plain driver for the fuzz targets where libFuzzer is not linked in (the
// normal gcc build): it takes libFuzzer's command line, runs every input
// file of the folders and files given once, then -runs=N inputs mutated
// from them with a fixed seed, so a run gives the same inputs every time.
// A fault aborts the process, as under libFuzzer; without sanitizers it
// finds less, but keeps every target building and every fixed input fixed.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);
extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) __attribute__((weak));

namespace
{

typedef std::vector<uint8_t> Input;

void runOne(const Input& input)
{
    // A copy of exactly the input's size, so reading past it is caught
    // wherever a checker is present.
    uint8_t* copy = static_cast<uint8_t*>(std::malloc(std::max<size_t>(input.size(), 1)));
    if (!input.empty()) {
        std::memcpy(copy, input.data(), input.size());
    }
    LLVMFuzzerTestOneInput(copy, input.size());
    std::free(copy);
}

bool readFile(const std::filesystem::path& path, Input* input)
{
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return false;
    }
    input->assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return true;
}

// Sizes and bytes that decoders treat specially: the one-byte and five-byte
// size forms, sign bits, the largest counts.
const uint8_t Interesting[] = { 0x00, 0x01, 0x7f, 0x80, 0xfe, 0xff };

Input mutate(const std::vector<Input>& pool, std::mt19937& random, size_t maxLength)
{
    Input input = pool.empty() ? Input() : pool[random() % pool.size()];
    const int steps = 1 + static_cast<int>(random() % 4);
    for (int step = 0; step < steps; ++step) {
        const size_t at = input.empty() ? 0 : random() % input.size();
        switch (random() % 7) {
        case 0: // flip one bit
            if (!input.empty()) {
                input[at] ^= static_cast<uint8_t>(1u << (random() % 8));
            }
            break;
        case 1: // an interesting byte
            if (!input.empty()) {
                input[at] = Interesting[random() % sizeof(Interesting)];
            }
            break;
        case 2: // insert a random byte
            input.insert(input.begin() + static_cast<std::ptrdiff_t>(at), static_cast<uint8_t>(random()));
            break;
        case 3: // erase a few bytes
            if (!input.empty()) {
                const size_t count = std::min<size_t>(1 + random() % 8, input.size() - at);
                input.erase(input.begin() + static_cast<std::ptrdiff_t>(at),
                            input.begin() + static_cast<std::ptrdiff_t>(at + count));
            }
            break;
        case 4: // cut the end off
            input.resize(at);
            break;
        case 5: // repeat a piece
            if (!input.empty()) {
                const size_t count = std::min<size_t>(1 + random() % 16, input.size() - at);
                const Input piece(input.begin() + static_cast<std::ptrdiff_t>(at),
                                  input.begin() + static_cast<std::ptrdiff_t>(at + count));
                input.insert(input.begin() + static_cast<std::ptrdiff_t>(random() % (input.size() + 1)),
                             piece.begin(), piece.end());
            }
            break;
        default: // the head of this input, the tail of another
            if (!pool.empty()) {
                const Input& other = pool[random() % pool.size()];
                const size_t from = other.empty() ? 0 : random() % other.size();
                input.resize(at);
                input.insert(input.end(), other.begin() + static_cast<std::ptrdiff_t>(from), other.end());
            }
            break;
        }
    }
    if (input.size() > maxLength) {
        input.resize(maxLength);
    }
    return input;
}

} // namespace

int main(int argc, char** argv)
{
    if (LLVMFuzzerInitialize) {
        LLVMFuzzerInitialize(&argc, &argv);
    }
    long runs = 0;
    unsigned seed = 1;
    size_t maxLength = 4096;
    std::vector<Input> pool;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg.rfind("-runs=", 0) == 0) {
            runs = std::strtol(arg.c_str() + 6, nullptr, 10);
        } else if (arg.rfind("-seed=", 0) == 0) {
            seed = static_cast<unsigned>(std::strtoul(arg.c_str() + 6, nullptr, 10));
        } else if (arg.rfind("-max_len=", 0) == 0) {
            maxLength = std::strtoul(arg.c_str() + 9, nullptr, 10);
        } else if (arg.rfind("-", 0) == 0) {
            continue; // libFuzzer's other options
        } else if (std::filesystem::is_directory(arg)) {
            std::vector<std::filesystem::path> files;
            for (const auto& entry : std::filesystem::directory_iterator(arg)) {
                if (entry.is_regular_file()) {
                    files.push_back(entry.path());
                }
            }
            std::sort(files.begin(), files.end());
            for (const auto& file : files) {
                Input input;
                if (readFile(file, &input)) {
                    pool.push_back(input);
                }
            }
        } else {
            Input input;
            if (!readFile(arg, &input)) {
                std::fprintf(stderr, "cannot read %s\n", arg.c_str());
                return 2;
            }
            pool.push_back(input);
        }
    }

    for (const Input& input : pool) {
        runOne(input);
    }
    std::mt19937 random(seed);
    for (long run = 0; run < runs; ++run) {
        runOne(mutate(pool, random, maxLength));
    }
    std::printf("#%ld DONE: %zu inputs, %ld mutated\n", static_cast<long>(pool.size()) + runs, pool.size(), runs);
    return 0;
}
