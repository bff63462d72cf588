// Windows found by form name and created on first use.
#include "app/ui/form_registry.h"

#include <QWidget>
#include <gtest/gtest.h>

namespace {

// Checks that a form name leads to one live window, made on request and forgotten once deleted,
// and that a class registered later under the same name, here TfmTrial, takes the placeholder's
// place.
class TfmTrial : public QWidget {};

}  // namespace

TEST(FormRegistry, FindsCreatedWindowsByNameWithoutRegardToCase)
{
    app::RegisterPlaceholderForm("fmTrackGraph", "Track Graph");
    EXPECT_FALSE(app::FormExists("fmTrackGraph"));
    QWidget* form = app::GetForm("fmTrackGraph");
    ASSERT_NE(form, nullptr);
    EXPECT_FALSE(form->isVisible());  // hidden windows count too
    for (const char* name : {"fmTrackGraph", "FMTRACKGRAPH", "fmtrackgraph"}) EXPECT_TRUE(app::FormExists(name)) << name;
    // Only case is ignored: a trailing blank makes a different name.
    EXPECT_FALSE(app::FormExists("fmTrackGraph "));
    EXPECT_FALSE(app::FormExists(""));
    EXPECT_EQ(app::GetForm("FMTRACKGRAPH"), form);  // found again, not created twice
    // Deleting the window is enough for the registry to stop reporting it.
    delete form;
    EXPECT_FALSE(app::FormExists("fmTrackGraph"));
}

TEST(FormRegistry, RealWindowReplacesPlaceholder)
{
    app::RegisterPlaceholderForm("fmTrial", "Trial");
    app::RegisterFormClass<TfmTrial>("fmTrial");
    QWidget* form = app::CreateForm("fmTrial");
    EXPECT_NE(dynamic_cast<TfmTrial*>(form), nullptr);
    EXPECT_EQ(form->objectName(), "fmTrial");
    // An unregistered name gives null, not a placeholder.
    EXPECT_EQ(app::CreateForm("fmNeverRegistered"), nullptr);
    delete form;
}
