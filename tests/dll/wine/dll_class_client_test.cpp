// A C++ client of the reader's class interface, linked against the DLL's
// import library (built with the same toolchain), not the static reader.
#include <cstdio>
#include <exception>
#include <string>

#include "smbios/smbios.h"

static int Failures = 0;
#define CHECK(cond)                                                                    \
    do {                                                                               \
        if (!(cond)) {                                                                 \
            std::printf("%s:%d: check failed: %s\n", __FILE__, __LINE__, #cond);       \
            ++Failures;                                                                \
        }                                                                              \
    } while (0)

int main() {
    // An empty reader built and destroyed inside the DLL.
    usmbios::TSMBios reader(false);
    CHECK(reader.SearchSMBiosTable(usmbios::TSMBiosTablesTypes::ProcessorInformation) == -1);
    CHECK(reader.GetSMBiosTableEntries(usmbios::TSMBiosTablesTypes::ProcessorInformation) == 0);
    CHECK(reader.SMBiosTablesList().empty());
    CHECK(!reader.HasProcessorInfo());
    CHECK(reader.SmbiosVersion() == u"0.0");
    // Exported free functions and tables.
    CHECK(usmbios::ByteToBitString(0xA5) == "10100101");
    CHECK(usmbios::IsBitSet(4, 2));
    CHECK(usmbios::SMBiosTablesDescr.size() == 256);
    // The index check (inline in the header) raises the exported error class.
    bool caught = false;
    try {
        reader.ProcessorInfo().at(0);
    } catch (const usmbios::EIndexOutOfRangeError& e) {
        caught = e.Index == 0 && e.Count == 0;
    }
    CHECK(caught);
    // Not checked: an exception thrown inside the DLL does not reach this
    // client. Each module links its own static copy of the DWARF unwinder, and
    // the DLL's copy cannot see this program's frames.
    std::printf("%d failure(s)\n", Failures);
    return Failures ? 1 : 0;
}
