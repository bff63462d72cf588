// Windows found by form name and created on first use.
#include "core/ui/form_registry.h"

#include <QWidget>
#include <gtest/gtest.h>

namespace {

// Neither class declares Q_OBJECT, so the last test tells the created type by dynamic_cast;
// qobject_cast would need the macro.
class TfmTrial : public QWidget {};
class TfmTrackGraph : public QWidget {};

}  // namespace

TEST(FormRegistry, FindsCreatedWindowsByNameWithoutRegardToCase)
{
    core::RegisterFormClass<TfmTrackGraph>("fmTrackGraph");
    // Registering a class makes no window: the name is unknown until the first GetForm creates
    // one.
    EXPECT_FALSE(core::FormExists("fmTrackGraph"));
    QWidget* form = core::GetForm("fmTrackGraph");
    ASSERT_NE(form, nullptr);
    EXPECT_FALSE(form->isVisible());  // hidden windows count too
    for (const char* name : {"fmTrackGraph", "FMTRACKGRAPH", "fmtrackgraph"}) EXPECT_TRUE(core::FormExists(name)) << name;
    // Only case is ignored. A trailing blank is not trimmed, so it makes another name.
    EXPECT_FALSE(core::FormExists("fmTrackGraph "));
    EXPECT_FALSE(core::FormExists(""));
    EXPECT_EQ(core::GetForm("FMTRACKGRAPH"), form);  // found again, not created twice
    delete form;
    // Deleting the widget is enough for the lookup to stop finding it.
    EXPECT_FALSE(core::FormExists("fmTrackGraph"));
}

TEST(FormRegistry, CreatesTheRegisteredWindowOnly)
{
    core::RegisterFormClass<TfmTrial>("fmTrial");
    QWidget* form = core::CreateForm("fmTrial");
    EXPECT_NE(dynamic_cast<TfmTrial*>(form), nullptr);
    EXPECT_EQ(form->objectName(), "fmTrial");
    EXPECT_EQ(core::CreateForm("fmNeverRegistered"), nullptr);
    delete form;
}
