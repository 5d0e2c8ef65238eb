// SPDX-License-Identifier: GPL-3.0-or-later
// A database far beyond what a Palm ever held: 10000 sketches. The
// extraction runs the converter 10001 times and must still count right
// and show the first set. It takes a while, so it is the one such test.
#include "faults/faults_fixture.h"


#include <QRegularExpression>

namespace faults {
namespace {

TEST_F(FaultsTest, TenThousandSketchesAreAllExtracted) {
    constexpr int kCount = 10000;
    std::vector<fixtures::Sketch> sketches;
    sketches.reserve(kCount);
    for (int i = 1; i <= kCount; ++i) {
        // Small runs keep the database small; every tenth picture differs.
        auto bitmap = fixtures::BlankBitmap();
        if (i % 10 == 0) bitmap = fixtures::PatternBitmap(i);
        fixtures::SetPixel(bitmap, 160, i % 160, (i / 160) % 160);
        sketches.push_back({"Sketch " + std::to_string(i), bitmap, "", false});
    }
    Load();
    session().setDatabase(Database(Path("palm/diddlebugdb.pdb"), sketches));
    form->ExtractDatabase();

    EXPECT_TRUE(seam.messages.empty()) << seam.messages[0].prompt.toStdString();
    EXPECT_EQ(form->session().imageCount(), kCount);
    EXPECT_EQ(ProgressMax(form), kCount);
    EXPECT_EQ(ProgressValue(form), kCount);
    EXPECT_TRUE(statuses.contains("10000 image(s) extracted from database."));
    EXPECT_EQ(statuses.filter("Extracting image ").size(), kCount);

    const QStringList files = WorkDirFiles();
    EXPECT_EQ(files.size(), kCount);
    EXPECT_EQ(files.filter(QRegularExpression("^[1-9][0-9]{0,4}\\.bmp$")).size(), kCount);
    for (int n : {1, 2, 4999, 9999, 10000}) {
        int w = 0, h = 0;
        std::vector<uint8_t> bits;
        ASSERT_TRUE(fixtures::ReadBmp((session().workDir() + "/" + QString::number(n) + ".bmp").toStdString(),
                                      w, h, bits));
        EXPECT_TRUE(bits == sketches[n - 1].bitmap) << "image " << n;
    }

    // The first set: as many windows as the grid holds, numbered from 1.
    ExpectLoadedState();
    ASSERT_GT(form->Gallery()->setSize(), 0);
    const auto children = form->Gallery()->imageWindows();
    ASSERT_EQ(children.size(), size_t(std::min<int>(form->Gallery()->setSize(), kCount)));
    QStringList captions;
    for (ImageWindow* child : children) captions << child->caption();
    EXPECT_TRUE(captions.contains("Image 1/10000"));
    EXPECT_TRUE(captions.contains("Image " + QString::number(children.size()) + "/10000"));
    EXPECT_TRUE(ButtonOn(form, "actionNextSet"));
    EXPECT_FALSE(ButtonOn(form, "actionPreviousSet"));

    // The next extraction starts clean: every one of these images goes.
    session().setDatabase(Database(Path("small/diddlebugdb.pdb"), 2));
    form->ExtractDatabase();
    EXPECT_EQ(WorkDirFiles(), QStringList({"1.bmp", "2.bmp"}));
}

}  // namespace
}  // namespace faults
