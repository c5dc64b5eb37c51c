#pragma once

// SMBIOS entry points composed in tests, and a kernel-table folder ("DMI" and
// "smbios_entry_point") as the live source reads it on Linux. Standard library
// only: the bench and the shared-object tests compile this without the reader.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace nimra_test {

using Bytes = std::vector<uint8_t>;

// Sets the byte at At so that the Count bytes from From sum to 0.
void FixChecksum(Bytes& Data, size_t From, size_t Count, size_t At);

// A valid 2.x entry point ("_SM_" with "_DMI_", 1Fh bytes).
Bytes EntryPoint2(uint8_t Major, uint8_t Minor, uint16_t TableLength, uint32_t TableAddress = 0);
// A 2.x entry point whose length byte says 1Eh, as firmware of the 2.1 era
// writes it: the 1Fh bytes, or (KernelCopy) the 30 the kernel exports of it.
Bytes EntryPoint21(uint8_t Major, uint8_t Minor, uint16_t TableLength, uint32_t TableAddress, bool KernelCopy);
// A valid 3.x entry point ("_SM3_", 18h bytes, entry point revision 1).
Bytes EntryPoint3(uint8_t Major, uint8_t Minor, uint32_t MaximumSize, uint64_t TableAddress = 0,
                  uint8_t DocRevision = 0);

// A dmidecode --dump-bin file: EntryPoint padded to 20h, then Table; as
// dmidecode writes it, the entry point names 20h as the table's address.
Bytes DmidecodeDumpFile(const Bytes& EntryPoint, const Bytes& Table);

// A fresh folder under the system's temp folder, removed with everything in it.
class TKernelTables {
public:
    // Empty.
    TKernelTables();
    // Holding Table as "DMI" and a valid entry point of the given version
    // ("_SM3_" from 3.0 on, else "_SM_").
    TKernelTables(const Bytes& Table, uint8_t Major, uint8_t Minor);
    ~TKernelTables();
    TKernelTables(const TKernelTables&) = delete;
    TKernelTables& operator=(const TKernelTables&) = delete;

    // Writes both files.
    void Write(const Bytes& EntryPoint, const Bytes& Table) const;
    // Writes Data as the file Name in the folder; throws when it cannot.
    void WriteFile(const std::string& Name, const Bytes& Data) const;
    const std::filesystem::path& Path() const { return FPath; }
    std::string Directory() const { return FPath.string(); }

private:
    std::filesystem::path FPath;
};

}  // namespace nimra_test
