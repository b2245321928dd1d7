// Writes seed inputs for the fuzz targets that the product itself makes: host state chunks
// saved by the processor, pack archives holding the factory presets, user folder inputs and
// web replies. Usage: fuzz-seeds <corpus folder> <project folder>; one sub-folder per target.

#include "MultibandCompressorProcessor.h"
#include "SafeFolder.h"

#include <juce_events/juce_events.h>

#include <cstdlib>
#include <iostream>
#include <string>
#include <unistd.h>

namespace
{
// Collects every .mbcprs file in the project's factory preset folder; an empty list leaves the
// archive and user-folder seeds unwritten.
juce::Array<juce::File> factoryPresets (const juce::File& project)
{
    juce::Array<juce::File> files;

    for (const auto& file : SafeFolder::list (project.getChildFile ("Resources/Presets/Factory"), SafeFolder::Kind::files, ".mbcprs").items)
        files.add (file);

    return files;
}

// A pack description with a name, a download location and two preset names, written into every
// archive as packInfo.plist.
const char* const packInfo = R"(<?xml version="1.0" encoding="UTF-8"?>
<plist version="1.0">
  <dict>
    <key>PackName</key>
    <string>Seed Pack</string>
    <key>PackageURL</key>
    <string>https://packs.example.com/seed.zip</string>
    <key>IAPPresets</key>
    <array>
      <string>FIRST</string>
      <string>SECOND</string>
    </array>
  </dict>
</plist>
)";

// Writes four chunks. The first holds the processor's defaults; after that, host parameters 7, 14
// and 21 move to 0.25, 0.5 and 0.75 in turn. Earlier changes stay, so the last chunk carries all
// three, and a parameter that does not exist is skipped.
void writeStateChunks (const juce::File& folder)
{
    MultibandCompressorProcessor processor;

    for (int i = 0; i < 4; ++i)
    {
        if (i > 0)
            if (auto* p = processor.getHostParameter (i * 7))
                p->setValueNotifyingHost ((float) i / 4.0f);

        juce::MemoryBlock state;
        processor.getStateInformation (state);
        // The chunk goes to state-restore as it is; the xml-reader copy drops the first 8 bytes,
        // and it needs its sibling folder to exist already, which main creates beforehand.
        folder.getChildFile ("state-" + juce::String (i)).replaceWithData (state.getData(), state.getSize());

        // The chunk's text alone seeds the XML reader.
        folder.getSiblingFile ("xml-reader").getChildFile ("state-" + juce::String (i) + ".xml")
              .replaceWithData (juce::addBytesToPointer (state.getData(), 8), state.getSize() - 8);
    }
}

// withFolder puts the presets under Pack/ inside the archive; compression 0 stores them
// uncompressed.
void writeArchive (const juce::File& file, const juce::Array<juce::File>& presets, int compression, bool withFolder)
{
    juce::ZipFile::Builder builder;

    for (const auto& preset : presets)
        builder.addFile (preset, compression, (withFolder ? "Pack/" : "") + preset.getFileName());

    juce::MemoryOutputStream info;
    info << packInfo;
    // The plist is staged as a real file beside the archive because the builder adds files from
    // disk; it is deleted only after writeToStream has read it.
    const auto infoFile = file.getSiblingFile ("packInfo.plist");
    infoFile.replaceWithData (info.getData(), info.getDataSize());
    builder.addFile (infoFile, compression, "packInfo.plist");

    juce::FileOutputStream out (file);
    // A FileOutputStream opens at the end of an existing file, so it is rewound and truncated to
    // replace an earlier archive instead of appending to it.
    out.setPosition (0);
    out.truncate();
    builder.writeToStream (out, nullptr);
    out.flush();
    infoFile.deleteFile();
}

void writeText (const juce::File& file, const std::string& bytes)
{
    file.replaceWithData (bytes.data(), bytes.size());
}
} // namespace

int main (int argc, char** argv)
{
    if (argc != 3)
    {
        std::cerr << "usage: fuzz-seeds <corpus folder> <project folder>\n";
        return 2;
    }

    // The processor reads and writes the user's settings: keep them in a private HOME.
    std::string home = "/tmp/kalvor-fuzz-seeds-XXXXXX";

    // mkdtemp fills in the XXXXXX in place, so home then names the created folder; HOME is set
    // before JUCE starts and before the processor reads its settings.
    if (::mkdtemp (home.data()) == nullptr)
        return 2;

    ::setenv ("HOME", home.c_str(), 1);

    const juce::ScopedJuceInitialiser_GUI juceInitialiser;
    // Both arguments are resolved against the working directory, so relative paths work.
    const juce::File corpus (juce::File::getCurrentWorkingDirectory().getChildFile (argv[1]));
    const juce::File project (juce::File::getCurrentWorkingDirectory().getChildFile (argv[2]));
    const auto presets = factoryPresets (project);

    for (auto name : { "xml-reader", "preset-file", "user-folder", "state-restore", "pack-archive", "web-reply" })
        corpus.getChildFile (name).createDirectory();

    writeStateChunks (corpus.getChildFile ("state-restore"));

    // Archives: small ones, each with two presets and a pack description, compressed and stored.
    for (int i = 0; i + 1 < juce::jmin (8, presets.size()); i += 2)
    {
        // Pairs start at even indices below min(8, count): eight presets give pairs 0-1, 2-3, 4-5
        // and 6-7, which is eight archives; three give one pair, and fewer than two give none.
        const juce::Array<juce::File> two { presets[i], presets[i + 1] };
        writeArchive (corpus.getChildFile ("pack-archive/pack-" + juce::String (i) + ".zip"), two, 9, false);
        // Only the first stored archive nests its presets under Pack/.
        writeArchive (corpus.getChildFile ("pack-archive/stored-" + juce::String (i) + ".zip"), two, 0, i == 0);
    }

    // User folders: a few names, then the content every file gets.
    for (int i = 0; i < juce::jmin (6, presets.size()); ++i)
    {
        juce::MemoryBlock content;
        presets[i].loadFileAsData (content);
        // Matches the user-folder entry's input: names split by '/', a NUL, then the content; here
        // that is the preset's own name plus two more, one of them with a space.
        const auto names = presets[i].getFileNameWithoutExtension() + "/Second/third one";
        std::string input (names.toRawUTF8());
        input.push_back ('\0');
        input.append (static_cast<const char*> (content.getData()), content.getSize());
        writeText (corpus.getChildFile ("user-folder/folder-" + juce::String (i)), input);
    }

    // Six replies cover a sized body, a body ended by connection close under HTTP/1.0, a redirect,
    // an interim 100 before the final reply, a chunked body and a 404.
    const std::pair<const char*, std::string> replies[] = {
        { "version", "HTTP/1.1 200 OK\r\nContent-Type: text/plain\r\nContent-Length: 5\r\n\r\n1.3.0" },
        { "message", "HTTP/1.0 200 OK\r\nContent-Type: text/plain\r\n\r\nhttps://www.example.com/news" },
        { "redirect", "HTTP/1.1 302 Found\r\nLocation: /elsewhere\r\nContent-Length: 0\r\n\r\n" },
        { "interim", "HTTP/1.1 100 Continue\r\n\r\nHTTP/1.1 200 OK\r\nContent-Length: 2\r\n\r\nok" },
        { "chunked", "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n5\r\n1.3.0\r\n0\r\n\r\n" },
        { "missing", "HTTP/1.1 404 Not Found\r\nContent-Length: 9\r\n\r\nnot found" },
    };

    for (const auto& [name, bytes] : replies)
        writeText (corpus.getChildFile ("web-reply").getChildFile (name), bytes);

    // The private HOME is removed once every seed is written.
    SafeFolder::removeRecursively (juce::File (home));
    return 0;
}
