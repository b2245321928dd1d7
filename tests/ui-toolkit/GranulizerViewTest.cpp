/*
 * Tests for the granulizer view: the perspective floor grid, the projection, fade-window and
 * depth-alpha helpers of GrainsComponent, the hand-over of grain lists from another thread, and
 * the layout and painting of the background and grain layers. Lists pass through publishGrains on
 * the producer side and takePublishedGrains on the painting side, which fills the layer's grains.
 */
#include "ToolkitTestSupport.h"

#include "DesignScale.h"
#include "GranulizerViewContainer.h"

#include <thread>

using namespace ToolkitTest;

namespace
{
    class GranulizerViewTest : public ToolkitFixture {};
}

TEST_F (GranulizerViewTest, FloorGridProjectsItsLinesInPerspective)
{
    const auto w = 300.0f, h = 200.0f;
    const auto points = UITest::verticesOf (GranulizerViewBackground::createGridPath (w, h));
    // Seventeen lateral lines, then seven depth lines, two vertices each: 48 points, with the
    // lateral lines on indices 0 to 33.
    ASSERT_EQ (points.size(), (size_t) (17 + 7) * 2);

    // The centre line (i = 0) runs vertically through the middle.
    EXPECT_EQ (points[16], juce::Point<float> (0.5f * w, 20.5f * h));
    // The far end of the centre line lands on the farthest depth line (Z = 14, y = 9/14 h).
    EXPECT_NEAR (points[17].x, 0.5f * w, 1.0e-3f);
    EXPECT_NEAR (points[17].y, 0.642857f * h, 1.0e-3f);

    // Depth lines: Z = 2 below the bottom edge, Z = 4 on it, Z = 6 at 0.833 h, Z = 14 at 0.643 h.
    struct DepthCase { int k; float y; };
    // All four expected heights fit y = h (0.5 + 2 / Z) with Z = 2k, e.g. k = 3 gives 0.5 + 1/3 =
    // 0.8333; the near vertex at 20.5 h above fits the same rule with Z = 0.1.
    for (const auto& c : { DepthCase { 1, 1.5f }, DepthCase { 2, 1.0f }, DepthCase { 3, 0.83333f }, DepthCase { 7, 0.642857f } })
        EXPECT_NEAR (points[34 + 2 * (size_t) (c.k - 1)].y, c.y * h, 1.0e-2f) << c.k;
}

TEST_F (GranulizerViewTest, GrainsProjectFadeAndThin)
{
    // X = Y = 0 projects to the centre at every depth.
    for (float z : { 0.1f, 1.0f, 7.5f })
        EXPECT_EQ (GrainsComponent::project (0.0f, 0.0f, z, 200.0f, 100.0f), juce::Point<float> (100.0f, 50.0f));

    // Zero depth and NaN input both give the off-screen point (-1, -1) instead of a projected one.
    EXPECT_EQ (GrainsComponent::project (1.0f, 1.0f, 0.0f, 200.0f, 100.0f), juce::Point<float> (-1.0f, -1.0f));
    EXPECT_EQ (GrainsComponent::project (std::nanf (""), 0.0f, 1.0f, 200.0f, 100.0f), juce::Point<float> (-1.0f, -1.0f));
    // X = 1 at Z = 2 lands 50 px right of the centre on a 200 px width; Y = 0 keeps it on the
    // middle row.
    EXPECT_EQ (GrainsComponent::project (1.0f, 0.0f, 2.0f, 200.0f, 100.0f), juce::Point<float> (150.0f, 50.0f));

    struct FadeCase { float progress, sharpness, length, j; };
    // With sharpness 0 the window runs -1, 0, 1, -1 at progress 0, 0.25, 0.5, 1, which fits -cos
    // (2π progress); the last case checks where a sharp window on a 2000-long grain crosses zero.
    for (const auto& c : { FadeCase { 0.0f, 0.0f, 1000.0f, -1.0f }, FadeCase { 1.0f, 0.0f, 1000.0f, -1.0f },
                           FadeCase { 0.25f, 0.0f, 1000.0f, 0.0f }, FadeCase { 0.5f, 0.0f, 1000.0f, 1.0f },
                           FadeCase { 0.5f, 1.0f, 2000.0f, 1.0f }, FadeCase { 0.5f / 22.0f, 1.0f, 2000.0f, 0.0f } })
        EXPECT_NEAR (GrainsComponent::fadeWindow (c.progress, c.length, c.sharpness), c.j, 1.0e-4f) << c.progress;

    EXPECT_EQ (GrainsComponent::alphaForDepth (0.1f), 255);
    // A linear fall from 255 at Z = 0.1 to 0 at Z = 10.1: at 5.1 it is 255 × 0.5 = 127.5, rounded
    // to 128; deeper grains stay at 0.
    EXPECT_EQ (GrainsComponent::alphaForDepth (5.1f), 128);
    EXPECT_EQ (GrainsComponent::alphaForDepth (10.1f), 0);
    EXPECT_EQ (GrainsComponent::alphaForDepth (40.0f), 0);
}

TEST_F (GranulizerViewTest, GrainListsArriveWholeFromAnotherThread)
{
    auto built = builder.build (processor.entry ("MultibandCompressorView"), "Grains", granulizerViewContainer, {}, {}, {});
    auto& view = dynamic_cast<GranulizerViewContainer&> (*built);
    auto& layer = *view.grainsLayer;
    EXPECT_FALSE (view.hasOutput);
    // Nothing has been published yet, so there is no list to take.
    EXPECT_FALSE (layer.takePublishedGrains());

    // Each list the producer publishes has n grains all of depth n: a torn list would mix them.
    std::atomic<bool> done { false };
    std::thread producer ([&]
    {
        for (int n = 1; n <= 400; ++n)
        {
            GrainSnapshot grain;
            grain.depth = (float) n;
            layer.publishGrains (std::vector<GrainSnapshot> ((size_t) n, grain));

            // Yielding now and then lets the consumer run between publishes, so some lists are
            // taken mid-stream.
            if (n % 8 == 0)
                std::this_thread::yield();
        }

        done = true;
    });

    int taken = 0;

    for (;;)
    {
        // done is read before the take: if it was already true and the take still finds nothing,
        // the last list was published earlier and already taken, so the loop cannot stop before
        // it.
        const bool finished = done.load();

        if (layer.takePublishedGrains())
        {
            ++taken;
            ASSERT_FALSE (layer.grains.empty());

            for (const auto& grain : layer.grains)
                ASSERT_EQ (grain.depth, (float) layer.grains.size());
        }
        else if (finished)
        {
            break;
        }
    }

    producer.join();
    // The final list of 400 grains stays pending until taken, so it is always the last one the
    // consumer sees.
    EXPECT_EQ (layer.grains.size(), 400u);
    EXPECT_GT (taken, 0);
}

TEST_F (GranulizerViewTest, LayersFillTheContentAreaUnderTheTitle)
{
    auto built = builder.build (processor.entry ("MultibandCompressorView"), "Grains", granulizerViewContainer, {}, {}, {});
    auto& view = dynamic_cast<GranulizerViewContainer&> (*built);
    view.setBounds (0, 0, 300, 200);
    EXPECT_EQ (view.background->getBounds(), view.getContentBounds().toType<int>());
    EXPECT_EQ (view.grainsLayer->getBounds(), view.background->getBounds());
    EXPECT_TRUE (view.getTitleLabel().isVisible());

    GrainSnapshot grain;
    grain.lateral = 2.0f;
    grain.height = 0.7f;
    grain.length = 30000.0f;
    grain.progress = 0.5f;
    grain.thickness = 1.0f;
    grain.colourIndex = 1;
    view.grainsLayer->grains = { grain };
    auto image = UITest::writeSnapshot (view, "toolkit-granulizer");
    const auto area = view.grainsLayer->getBounds();
    // reduced (2) keeps the search off the layer's edge pixels, and the colour must match within a
    // distance of 40.
    EXPECT_TRUE (UITest::anyNear (image, area.reduced (2), juce::Colour (0xff54bd61), 40));
    EXPECT_TRUE (UITest::anyNear (image, area.reduced (2), juce::Colour (0xff0083b1), 40));   // the grid
}
