// fuzz-links: kivo_backup
// Feeds arbitrary bytes as a backup file to the viewer: reading either accepts the file
// or refuses it with a readable error, and an accepted file can always be summarised,
// walked record by record and compared with itself without a difference.
#include "backup/BackupDiff.h"
#include "backup/BackupReader.h"
#include "backup/BackupSummary.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
    nlohmann::ordered_json document;
    try {
        document = readBackupDocument(bytes);
    } catch (const BackupReadError &) {
        return 0;
    }
    summarizeBackup(document);
    backupRecords(document);
    const auto diff = diffBackups(document, document);
    if (!diff["added"].empty() || !diff["removed"].empty() || !diff["changed"].empty())
        std::abort();
    return 0;
}
