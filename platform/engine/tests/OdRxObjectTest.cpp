/*
 * Checks the object model: reference counting, run-time classes and casts, protocol extensions,
 * cloning, overrules and the replaceable allocator. Small classes made for these tests are
 * registered before each RxObjectTest and unregistered after it, since creating and casting go
 * through their class descriptions. Extensions, overrules and the allocator are process-wide, so
 * each test removes what it installed.
 */
#include <gtest/gtest.h>
#include "OdError.h"
#include "OdRxClass.h"
#include "OdRxObjectImpl.h"
#include "OdRxOverrule.h"
#include "OdStaticRxObject.h"
#include "OdRxAlloc.h"

#include <cstdlib>
#include <cstring>

namespace {

class Shape : public OdRxObject
{
public:
  ODRX_DECLARE_MEMBERS(Shape);
  // Raised by the constructor and lowered by the destructor, which lets a test see when an object
  // is really deleted.
  static int s_alive;
  Shape() { ++s_alive; }
  ~Shape() override { --s_alive; }
  int value = 0;
  // The cast is unchecked, so the source must be a Shape or derived from it. clone() depends on
  // this override to carry value over.
  void copyFrom(const OdRxObject* other) override
  {
    value = static_cast<const Shape*>(other)->value;
  }
};
int Shape::s_alive = 0;

// Adds no data and inherits copyFrom, so a difference from Shape in a test comes from the run-time
// class alone.
class Circle : public Shape
{
public:
  ODRX_DECLARE_MEMBERS(Circle);
};

// Leaves copyFrom as OdRxObject has it, and for that reason cannot be cloned.
class Unrelated : public OdRxObject
{
public:
  ODRX_DECLARE_MEMBERS(Unrelated);
};

// A protocol-extension interface and its implementation.
class Describer : public OdRxObject
{
public:
  ODRX_DECLARE_MEMBERS(Describer);
  virtual OdString describe() const = 0;
};
// Has no ODRX_DECLARE_MEMBERS of its own, so only Describer is registered and the tests create
// this class through OdRxObjectImpl.
class ShapeDescriber : public Describer
{
public:
  OdString describe() const override { return OdString(OD_T("a shape")); }
};

// Applies to shapes whose value is positive.
class PositiveOverrule : public OdRxOverrule
{
public:
  // Asked about each object at the time of the query, so changing value switches the overrule on
  // or off for that object. A null subject or one that is no Shape gives false.
  bool isApplicable(const OdRxObject* subject) const override
  {
    const Shape* s = dynamic_cast<const Shape*>(subject);
    return s && s->value > 0;
  }
};

} // namespace

// The second argument names the parent in the class tree. Describer has a pure virtual method and
// cannot be constructed, so it takes the form without a constructor.
ODRX_CONS_DEFINE_MEMBERS(Shape, OdRxObject)
ODRX_CONS_DEFINE_MEMBERS(Circle, Shape)
ODRX_CONS_DEFINE_MEMBERS(Unrelated, OdRxObject)
ODRX_NO_CONS_DEFINE_MEMBERS(Describer, OdRxObject)

class RxObjectTest : public ::testing::Test
{
protected:
  // Parents come before their children, so Shape must be registered ahead of Circle.
  void SetUp() override
  {
    Shape::rxInit();
    Circle::rxInit();
    Unrelated::rxInit();
    Describer::rxInit();
  }
  // Runs in the reverse order of SetUp, so no class goes while a class derived from it is still
  // registered.
  void TearDown() override
  {
    Describer::rxUninit();
    Unrelated::rxUninit();
    Circle::rxUninit();
    Shape::rxUninit();
  }
};

TEST_F(RxObjectTest, HeapObjectIsDeletedWhenTheLastReferenceGoes)
{
  // Compared with the count at the start, so objects alive elsewhere do not disturb the test.
  const int before = Shape::s_alive;
  {
    OdSmartPtr<Shape> a = Shape::createObject();
    EXPECT_EQ(a->numRefs(), 1);
    OdSmartPtr<Shape> b = a;
    EXPECT_EQ(a->numRefs(), 2);
    OdRxObjectPtr c = b; // conversion to a base adds a reference
    EXPECT_EQ(a->numRefs(), 3);
    // Releasing b takes the count from 3 to 2 and clearing c takes it to 1; the object must
    // survive both, and goes when a leaves the block.
    b.release();
    c = nullptr;
    EXPECT_EQ(a->numRefs(), 1);
    EXPECT_EQ(Shape::s_alive, before + 1);
  }
  EXPECT_EQ(Shape::s_alive, before);
}

TEST_F(RxObjectTest, DetachAndAttachHandOverTheReference)
{
  OdSmartPtr<Shape> a = Shape::createObject();
  // detach gives the reference away without lowering the count and attach takes it over without
  // raising it, so it is 1 throughout. If attach added a reference, the object would never be
  // deleted.
  Shape* raw = a.detach();
  EXPECT_TRUE(a.isNull());
  EXPECT_EQ(raw->numRefs(), 1);
  OdSmartPtr<Shape> b;
  b.attach(raw);
  EXPECT_EQ(b->numRefs(), 1);
}

TEST_F(RxObjectTest, StaticObjectDoesNotCount)
{
  OdStaticRxObject<Shape> s;
  {
    // Pointers to a static object come and go without changing its count, which stays at 1.
    // Otherwise the last one to go would try to delete an object on the stack.
    OdSmartPtr<Shape> p(&s);
    OdSmartPtr<Shape> q = p;
    EXPECT_EQ(s.numRefs(), 1);
  }
  EXPECT_EQ(s.numRefs(), 1); // still alive, nothing deleted it
}

TEST_F(RxObjectTest, CheckedCastFollowsTheClassTree)
{
  OdRxObjectPtr obj = Circle::createObject();
  EXPECT_TRUE(obj->isKindOf(Shape::desc()));
  EXPECT_TRUE(obj->isKindOf(OdRxObject::desc()));
  EXPECT_FALSE(obj->isKindOf(Unrelated::desc()));
  // isA gives the exact class, while isKindOf also accepts every ancestor.
  EXPECT_EQ(obj->isA(), Circle::desc());

  OdSmartPtr<Shape> shape = obj; // down-cast through queryX
  EXPECT_EQ(static_cast<OdRxObject*>(shape.get()), obj.get());
  EXPECT_EQ(obj->numRefs(), 2);

  // cast() answers a mismatch with null, but assigning to a smart pointer of the wrong class
  // raises an error.
  EXPECT_TRUE(Unrelated::cast(obj.get()).isNull());
  EXPECT_THROW({ OdSmartPtr<Unrelated> u = obj; }, OdError_NotThatKindOfClass);
  try {
    OdSmartPtr<Unrelated> u = obj;
    FAIL();
  } catch (const OdError& e) {
    EXPECT_EQ(e.code(), eNotThatKindOfClass);
  }
  EXPECT_EQ(obj->numRefs(), 2); // the failed casts left no reference behind
}

TEST_F(RxObjectTest, ProtocolExtensionIsFoundThroughTheParentChain)
{
  OdRxObjectPtr circle = Circle::createObject();
  EXPECT_EQ(circle->queryX(Describer::desc()), nullptr);
  EXPECT_THROW(circle->x(Describer::desc()), OdError_NotThatKindOfClass);

  OdSmartPtr<ShapeDescriber> ext = OdRxObjectImpl<ShapeDescriber>::createObject();
  // The null result shows that no extension was registered under Describer before.
  EXPECT_TRUE(Shape::desc()->addX(Describer::desc(), ext.get()).isNull());

  // Registered on the parent, found from the child.
  OdSmartPtr<Describer> d = circle;
  EXPECT_EQ(d->describe(), OdString(OD_T("a shape")));
  EXPECT_EQ(Circle::desc()->getX(Describer::desc()).get(), ext.get());
  EXPECT_FALSE(Unrelated::createObject()->queryX(Describer::desc()));

  // Has to be undone here, because the extension sits on the class description and would be seen
  // by later queries on Shape or Circle.
  OdRxObjectPtr removed = Shape::desc()->delX(Describer::desc());
  EXPECT_EQ(removed.get(), ext.get());
  EXPECT_TRUE(Describer::cast(circle.get()).isNull());
}

TEST_F(RxObjectTest, CloneCopiesTheContents)
{
  // The pointer is to Shape but the object is a Circle; the clone must follow the object's
  // run-time class, not the type of the pointer.
  OdSmartPtr<Shape> a = Circle::createObject();
  a->value = 42;
  OdSmartPtr<Shape> b = a->clone();
  EXPECT_NE(a.get(), b.get());
  EXPECT_EQ(b->isA(), Circle::desc());
  EXPECT_EQ(b->value, 42);
  // a class that does not know how to copy itself says so instead of handing out a blank copy
  EXPECT_THROW(Unrelated::createObject()->clone(), OdError);
}

TEST_F(RxObjectTest, RegistrationErrorsCarryTheEngineCodes)
{
  try {
    Shape::rxInit();
    FAIL() << "registered twice";
  } catch (const OdError& e) {
    EXPECT_EQ(e.code(), 313);
  }
  // Unregistering clears the class description. From then on both a second unregistering and
  // creating an object raise 254.
  Unrelated::rxUninit();
  EXPECT_EQ(Unrelated::desc(), nullptr);
  try {
    Unrelated::rxUninit();
    FAIL() << "unregistered twice";
  } catch (const OdError& e) {
    EXPECT_EQ(e.code(), 254);
  }
  try {
    Unrelated::createObject();
    FAIL() << "created without a class";
  } catch (const OdError& e) {
    EXPECT_EQ(e.code(), 254);
  }
  Unrelated::rxInit(); // for TearDown
}

TEST_F(RxObjectTest, ClassDictionaryFindsClassesByNameAndDxfName)
{
  // The null argument leaves the class without a pseudo-constructor, so create() raises an error
  // further down.
  OdRxClass* cls = newOdRxClass(OdString(OD_T("TestThing")), OdRxObject::desc(), nullptr, 0, 0, 0,
                                OdString(OD_T("THING")), OdString(OD_T("TestApp")));
  EXPECT_EQ(odrxGetClass(OdString(OD_T("TestThing"))), cls);
  // The class was entered as THING, so the lookup by DXF name ignores case.
  EXPECT_EQ(odrxGetClassByDxfName(OdString(OD_T("thing"))), cls);
  EXPECT_EQ(cls->appName(), OdString(OD_T("TestApp")));
  EXPECT_EQ(cls->myParent(), OdRxObject::desc());
  EXPECT_THROW(cls->create(), OdError); // abstract: no pseudo-constructor
  // An unknown class name gives null, in contrast to the error from a known class that cannot
  // create objects.
  EXPECT_TRUE(odrxCreateObject(OdString(OD_T("NoSuchClass"))).isNull());
  deleteOdRxClass(cls);
  EXPECT_EQ(odrxGetClass(OdString(OD_T("TestThing"))), nullptr);
}

TEST_F(RxObjectTest, OverrulesApplyThroughTheParentChainWhileSwitchedOn)
{
  OdSmartPtr<PositiveOverrule> overrule = OdRxObjectImpl<PositiveOverrule>::createObject();
  // Registered on Shape but queried with a Circle, so the search has to climb to the parent class.
  OdRxOverrule::addOverrule(Shape::desc(), overrule.get());
  OdSmartPtr<Shape> circle = Circle::createObject();
  circle->value = 1;
  EXPECT_TRUE(OdRxOverrule::applicableOverrules(circle.get(), OdRxOverrule::desc()).isEmpty()); // off
  OdRxOverrule::setIsOverruling(true);
  EXPECT_EQ(OdRxOverrule::applicableOverrules(circle.get(), OdRxOverrule::desc()).size(), 1u);
  // With value 0 isApplicable says no, so the overrule drops out although it is still registered
  // and overruling is on.
  circle->value = 0;
  EXPECT_TRUE(OdRxOverrule::applicableOverrules(circle.get(), OdRxOverrule::desc()).isEmpty());
  circle->value = 1;
  EXPECT_TRUE(OdRxOverrule::applicableOverrules(circle.get(), Describer::desc()).isEmpty()); // other kind
  OdRxOverrule::removeOverrule(Shape::desc(), overrule.get());
  EXPECT_TRUE(OdRxOverrule::applicableOverrules(circle.get(), OdRxOverrule::desc()).isEmpty());
  // The first removal has already taken the overrule out, and removing one that is not registered
  // is an error.
  EXPECT_THROW(OdRxOverrule::removeOverrule(Shape::desc(), overrule.get()), OdError);
  // The switch is global and has to go back to off for the tests that follow.
  OdRxOverrule::setIsOverruling(false);
  // Only the test's own pointer is left, so registering and removing kept no reference.
  EXPECT_EQ(overrule->numRefs(), 1);
}

namespace {
// Stands in for a host program's allocator. The functions are static and find their object through
// the context pointer, which must therefore stay valid while the record is installed or blocks
// from it remain.
struct CountingHost
{
  int allocated = 0, released = 0;
  bool exhausted = false;
  static void* allocate(void* context, size_t size)
  {
    auto* self = static_cast<CountingHost*>(context);
    // A refusal returns before the counter is raised, so allocated counts only blocks really
    // handed out.
    if (self->exhausted)
      return nullptr;
    ++self->allocated;
    return std::malloc(size);
  }
  static void release(void* context, void* block)
  {
    ++static_cast<CountingHost*>(context)->released;
    std::free(block);
  }
};
} // namespace

// The engine draws its blocks from the host's allocator once installed; a block goes back to
// the allocator it came from, even after another was installed; an allocator with no block to
// give is the engine's out-of-memory error.
TEST(OdRxAllocator, BlocksComeFromTheHostsAllocatorAndGoBackWhereTheyCameFrom)
{
  CountingHost host;
  const OdRxAllocator record{&CountingHost::allocate, &CountingHost::release, &host};
  // Taken while no host allocator is installed, so this block belongs to the C library.
  void* before = odrxAlloc(10);
  odrxSetAllocator(&record);
  char* block = static_cast<char*>(odrxAlloc(4));
  EXPECT_EQ(host.allocated, 1);
  // Four bytes are the three letters and the closing zero, which the string comparison below
  // needs.
  std::memcpy(block, "abc", 4);
  // The arguments are the new size, 64, and the old one, 4. The record has no function for
  // resizing, so the host sees one more allocation and one release, and the contents are carried
  // across.
  block = static_cast<char*>(odrxRealloc(block, 64, 4));
  EXPECT_STREQ(block, "abc");
  EXPECT_EQ(host.allocated, 2);
  EXPECT_EQ(host.released, 1);
  odrxFree(before);   // the C library's block goes back there
  EXPECT_EQ(host.released, 1);
  odrxSetAllocator(nullptr);
  odrxFree(block);    // the host's block goes back to the host
  EXPECT_EQ(host.released, 2);

  odrxSetAllocator(&record);
  host.exhausted = true;
  try {
    odrxAlloc(8);
    // Records the failure and carries on, where FAIL() would return at once and leave the
    // allocator installed with its context pointing at a dead local.
    ADD_FAILURE() << "no block was given, yet odrxAlloc answered";
  } catch (const OdError& e) {
    EXPECT_EQ(e.code(), eOutOfMemory);
  }
  odrxSetAllocator(nullptr);
}
