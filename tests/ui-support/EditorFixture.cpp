/*
 * Creates the processor's editor, requires it to be the multiband compressor editor with a header,
 * and drives events through it; teardown drops the driver before the editor.
 */
#include "EditorFixture.h"

#include "MultibandCompressorEditor.h"

namespace UITest
{
    void EditorFixture::SetUp()
    {
        window.reset (fixture.getProcessor().createEditorIfNeeded());
        editor = dynamic_cast<MultibandCompressorEditor*> (window.get());
        ASSERT_NE (editor, nullptr);
        header = editor->getHeader();
        ASSERT_NE (header, nullptr);
        driver = std::make_unique<EventDriver> (*editor);
    }

    void EditorFixture::TearDown()
    {
        driver.reset();
        window.reset();
    }
}
